# Thin wrapper over CMake. `make run` and `make test` are the two commands the
# README documents; both install what is missing first. `make run` builds
# only the program, in a build folder of its own without the tests, and needs
# only the program's packages, and starts it beside a simulated logger pair
# that the shipped sample project (Users/Sample1.qpr) reaches on COM1
# (scripts/run-with-logger); `make install` installs that build
# (PREFIX, default /usr/local; DESTDIR for staging).

SAN ?= 0
JOBS ?= $(shell nproc)
# Most long tests wait on simulators and servers rather than the processor, so
# a machine of few cores runs more tests at once than it has cores: at least
# 8. Twice the cores on a larger machine left tests that wait on timeouts
# starved past them.
TEST_JOBS ?= $(shell n=$$(nproc); [ $$n -lt 8 ] && n=8; echo $$n)

ifeq ($(SAN),1)
BUILD_DIR ?= build-san
RUN_DIR ?= build-run-san
CMAKE_FLAGS += -DQUORIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD_DIR ?= build
RUN_DIR ?= build-run
endif

# WERROR=1 fails the build on any compiler warning, as the CI run does.
WERROR ?= 0
CMAKE_FLAGS += -DQUORIX_WARNINGS_AS_ERRORS=$(if $(filter 1,$(WERROR)),ON,OFF)

PREFIX ?= /usr/local

# The fuzzing harnesses build apart, with clang (fuzz/CMakeLists.txt).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps run-deps fuzz-deps configure build run-build run install test bench clean fuzz fuzz-build

all: build

deps:
	@scripts/install-deps run test

run-deps:
	@scripts/install-deps run

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run-build: run-deps
	@cmake -S . -B $(RUN_DIR) -G Ninja -DQUORIX_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS)

run: run-build
	scripts/run-with-logger $(RUN_DIR)/bin/quorix $(ARGS)

install: run-build
	cmake --install $(RUN_DIR) --prefix $(PREFIX)

# The suite replays the fuzzing corpora through plain programs of this build;
# the clang libFuzzer build and the timed fuzzing belong to `make fuzz`.
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(TEST_JOBS) $(CTEST_ARGS)

fuzz-deps:
	@scripts/install-deps run test fuzz

fuzz-build: fuzz-deps
	@cmake -S fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

# Each harness for FUZZ_SECONDS; FUZZ_HARNESSES="archive parser" picks some.
fuzz: fuzz-build
	fuzz/run-all.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_HARNESSES)

bench: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) -DQUORIX_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

clean:
	rm -rf build build-san build-run build-run-san $(FUZZ_DIR)
