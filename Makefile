# The commands of the quick start: `make run`, `make test` and `make install`.
BUILD      ?= build
BUILD_SAN  ?= build-san
GENERATOR  := -G Ninja
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
DESTDIR    ?=
# KEYS=full runs the editor with every command on a key.
KEYS       ?= shipped

.PHONY: all run test build build-san clean bench install

all: build

build:
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-san:
	@cmake -S . -B $(BUILD_SAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DPELLOMAR_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS)

run: build
ifeq ($(KEYS),full)
	./$(BUILD)/pellomar-full $(ARGS)
else ifeq ($(KEYS),shipped)
	./$(BUILD)/pellomar $(ARGS)
else
	@echo "KEYS is shipped or full" >&2; exit 2
endif

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Every test: unit and scenario tests in the plain build and under ASan+UBSan,
# then the end-to-end tests that drive build/pellomar in tmux.
test: build build-san
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS) -LE e2e

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf $(BUILD) $(BUILD_SAN)
