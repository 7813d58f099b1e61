# Halvane: build, run and test. Every target installs missing Debian packages first.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
ARGS       ?=
FUZZ_SECONDS ?= 60

.PHONY: all deps run test build format format-check check-includes sanitize tsan fuzz bench wine-test windows wine-app-test bench-windows clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Builds Halvane and starts it with ARGS, for instance: make run ARGS='/DELAY 1:30:00'
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target halvane
	./$(BUILD)/halvane $(ARGS)

# Builds everything with warnings as errors and runs every test.
test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DHALVANE_WERROR=ON "-DHALVANE_SANITIZE=address;undefined"
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -LE e2e

# The threaded parts under ThreadSanitizer.
tsan: deps
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DHALVANE_WERROR=ON -DHALVANE_SANITIZE=thread
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -L thread

# The rules, the platform layer's Windows backend and their tests, cross-built
# with MinGW-w64 (no Qt) and run under Wine in a prefix of their own.
wine-test: deps
	cmake -S . -B build-wine -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DHALVANE_QT=OFF \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_WERROR=ON
	cmake --build build-wine -j $(JOBS)
	scripts/wine-test.sh build-wine $(JOBS)

# The whole program for 64-bit Windows: a static Qt built once into the user's
# cache (scripts/build-qt-windows.sh), then a static halvane.exe cross-built
# on it and packed with the README into
# build-windows/halvane-<version>-windows-x86_64.zip.
windows: deps
	@qt=$$(scripts/build-qt-windows.sh $(JOBS)) && \
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=$$qt/lib/cmake/Qt6/qt.toolchain.cmake \
	    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$$(gcc -print-multiarch)/cmake \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_WERROR=ON
	cmake --build build-windows -j $(JOBS) --target windows_zip

# That program's tests under Wine: the Qt-based unit and window tests, and the
# real halvane.exe end to end (a test build of it whose power-off is recorded).
wine-app-test: windows
	cmake --build build-windows -j $(JOBS)
	scripts/wine-test.sh build-windows $(JOBS)

# Start-up of halvane.exe under Wine beside a bare Qt window cross-built the
# same way, and the sizes of the exe and the zip: bench/RESULTS-windows.md.
bench-windows: windows
	cmake --build build-windows -j $(JOBS) --target halvane_test_exe
	@qt=$$(scripts/build-qt-windows.sh $(JOBS)) && \
	cmake -S bench/floor -B build-windows/bench-floor -DCMAKE_TOOLCHAIN_FILE=$$qt/lib/cmake/Qt6/qt.toolchain.cmake \
	    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$$(gcc -print-multiarch)/cmake \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-windows/bench-floor -j $(JOBS)
	cc -O2 -o build-windows/bench-floor/mapwait bench/tools/mapwait.c -lX11
	/usr/bin/python3 bench/wine_startup.py build-windows

# Every libFuzzer target for FUZZ_SECONDS seconds.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DHALVANE_FUZZ=ON -DHALVANE_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@for f in build-fuzz/fuzz/fuzz_*; do \
	    [ -x "$$f" ] || continue; \
	    echo "== $$f for $(FUZZ_SECONDS) s"; \
	    mkdir -p build-fuzz/corpus/$$(basename $$f); \
	    $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build-fuzz/corpus/$$(basename $$f) || exit 1; \
	done

# Every benchmark beside the floor and the peer, in build-bench; writes bench/RESULTS.md.
bench: deps
	BENCH_BUILD=build-bench bench/run.sh

format: deps
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the files, when any C++ file differs from .clang-format's layout.
format-check: deps
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

# Fails on an include under src/ that goes up a tier or round a loop of folders.
check-includes:
	scripts/check-includes.py

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz build-wine build-windows
