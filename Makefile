# The commands of the quick start: `make run` and `make test`; also
# `make install` and `make uninstall`.
BUILD      ?= build
# Ninja when it is there, else CMake's default generator.
GENERATOR  := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
DESTDIR    ?=
# KEYS=full runs the editor with every command on a key.
KEYS       ?= shipped

.PHONY: all run test test-one configure configure-test packages-run packages-test build clean \
	bench install uninstall fuzz

all: build

# Installs the Debian packages that are missing, or names them (.ci/packages).
packages-run:
	@.ci/packages run
packages-test:
	@.ci/packages test

# A build of the editor alone keeps warnings warnings; the test builds make
# them errors (and keep them so in the build folder from then on, which
# spares a full rebuild at each change between the two).
configure:
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
configure-test:
	@cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPELLOMAR_WARNINGS_AS_ERRORS=ON >/dev/null

build: configure-test
	@cmake --build $(BUILD) -j $(JOBS)

# The editor (and the programs beside it) only: no tests, no GoogleTest.
run: packages-run configure
	@cmake --build $(BUILD) -j $(JOBS) --target pellomar_programs
ifeq ($(KEYS),full)
	./$(BUILD)/pellomar-full $(ARGS)
else ifeq ($(KEYS),shipped)
	./$(BUILD)/pellomar $(ARGS)
else
	@echo "KEYS is shipped or full" >&2; exit 2
endif

# The programs are installed stripped; uninstall removes what the last install
# from this build folder put in place (its install_manifest.txt) and, under a
# DESTDIR, the folders that leaves empty.
install: packages-run configure
	@cmake --build $(BUILD) -j $(JOBS) --target pellomar_programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	@cmake -DMANIFEST="$(BUILD)/install_manifest.txt" -DDESTDIR="$(DESTDIR)" \
	  -P cmake/Uninstall.cmake

# Every test: the unit and scenario tests on the editor and on the editor
# built with ASan+UBSan (each program run as a few shards), the file tests of
# both once more with a 16-byte work buffer, the fuzz targets over their seeds
# and a few seconds more, and the end-to-end tests that drive build/pellomar
# in tmux.
test: packages-test build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# After a change: builds only the unit test program and runs the tests that
# match TEST, a GoogleTest filter (make test-one TEST='ReadCases.*').
TEST ?= *
test-one: configure-test
	@cmake --build $(BUILD) -j $(JOBS) --target pellomar_tests
	./$(BUILD)/pellomar_tests --gtest_filter='$(TEST)'

# Every fuzz target for FUZZ_SECONDS (all at once), then each one's
# executions, executions a second and coverage (tests/fuzz/run-fuzzers.sh).
FUZZ_SECONDS ?= 60
fuzz: packages-test configure-test
	@cmake --build $(BUILD) -j $(JOBS) --target pellomar_fuzzers
	@tests/fuzz/run-fuzzers.sh $(BUILD) $(FUZZ_SECONDS)

bench: configure-test
	@cmake --build $(BUILD) -j $(JOBS) --target pellomar_benchmarks
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf $(BUILD)
