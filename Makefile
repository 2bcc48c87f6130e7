# Entry points for people: `make run` and `make test`. CMake does the building.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
TEST_BUILD ?= build-test
BENCH_BUILD ?= build-bench
PACKAGE_BUILD ?= build-package
FUZZ_BUILD ?= build-fuzz
SOAK_BUILD ?= build-soak
MENU_DIR ?=
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
SOAK_SEED ?=
SOAK_KEYS ?= 1000000
# Sanitizer builds for fuzzing and the soak keep their assertions (no NDEBUG).
CHECKED_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
	-DTAVORIN_TESTS=OFF

.PHONY: all deps run build test bench install package fuzz soak format clean

all: build

deps:
	@bash tools/check-deps.sh build

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORIN_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/tavorin $(MENU_DIR)

test:
	@bash tools/check-deps.sh test
	@cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVORIN_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)
	@cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@bash tools/check-deps.sh bench
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVORIN_TESTS=OFF -DTAVORIN_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bash bench/run.sh $(BENCH_BUILD)

# make install PREFIX=/opt/tavorin; DESTDIR=/tmp/stage puts the tree under a staging root.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

# The Debian package (installs under /usr): $(PACKAGE_BUILD)/tavorin_VERSION_ARCH.deb.
# Built with the distribution's hardening flags (fortify, stack protector, relro, now).
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package:
	@bash tools/check-deps.sh package
	@cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORIN_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	@cd $(PACKAGE_BUILD) && cpack -G DEB >/dev/null
	@ls $(PACKAGE_BUILD)/*.deb

# Every fuzz target for FUZZ_SECONDS each (FUZZ_TARGETS="key_decoder list_file" for some), built with clang.
fuzz:
	@bash tools/check-deps.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja $(CHECKED_FLAGS) -DTAVORIN_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-targets
	@bash tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The menu program on the sanitizer build, SOAK_KEYS random keys in a pseudo-terminal (SOAK_SEED
# replays a run).
soak:
	@bash tools/check-deps.sh build
	@cmake -S . -B $(SOAK_BUILD) -G Ninja $(CHECKED_FLAGS) -DTAVORIN_SANITIZE=ON -DTAVORIN_SOAK=ON >/dev/null
	@cmake --build $(SOAK_BUILD) -j $(JOBS) --target tavorin-menu tavorin-soak tavorin_data_files
	@$(SOAK_BUILD)/tavorin-soak --build $(SOAK_BUILD) --keys $(SOAK_KEYS) $(if $(SOAK_SEED),--seed $(SOAK_SEED))

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD) $(FUZZ_BUILD) $(SOAK_BUILD)
