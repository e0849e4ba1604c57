# The two commands of this project. Each does its own set-up on a fresh Debian machine.
#   make run   installs what is missing, builds, and starts the screen saver on the current display
#   make test  installs what is missing, builds, and runs every test
#   make fuzz  builds the fuzz harnesses with clang and runs each for FUZZ_SECONDS (default 60)
BUILD ?= build
JOBS ?= $(shell nproc)
# The optimised build (-O2 with debug information; -O3 measured no faster). Named here so that a
# build folder configured otherwise before still gives the optimised programs and tests.
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60

.PHONY: deps configure build run test test-sanitize fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-orvane $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	@$(MAKE) --no-print-directory test BUILD=build-asan CMAKE_FLAGS="-DORVANE_SANITIZE=ON -DORVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"

fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzz

clean:
	rm -rf build build-asan build-fuzz
