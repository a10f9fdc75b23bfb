# The two commands of the quick start: `make run` and `make test`.
BUILD      ?= build
BUILD_SAN  ?= build-san
GENERATOR  := -G Ninja
JOBS       ?= $(shell nproc)

.PHONY: all run test build build-san clean bench

all: build

build:
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-san:
	@cmake -S . -B $(BUILD_SAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPELLOMAR_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS)

run: build
	./$(BUILD)/pellomar $(ARGS)

# Every test: unit and scenario tests in the plain build and under ASan+UBSan,
# then the end-to-end tests that drive build/pellomar in tmux.
test: build build-san
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS) -LE e2e

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf $(BUILD) $(BUILD_SAN)
