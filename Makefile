# Halvane: build, run, test, install and package. Every target installs the
# Debian packages it needs first, when they are missing.
BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
ARGS       ?=
FUZZ_SECONDS ?= 60
FUZZ_RUNS  ?=
MUTATE_JOBS ?= 2
MUTATE_ARGS ?=
# make install: the folder under which the program goes (DESTDIR, when set,
# is put in front of it, for staging).
PREFIX     ?= /usr/local
DEPS       := scripts/install-deps.sh
# The Windows builds: optimised as RelWithDebInfo, without its debug
# information. With it every test program, each linked with the static Qt,
# took 40 to 75 MB and the test build 4 to 5 GB of disk.
WINDOWS_BUILD_TYPE := -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
                      "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
# Configuring on the cached Qt in $$qt: its toolchain file chain-loads this
# checkout's own, named here, as the checkout that built the cache may have
# moved or be gone. A build folder keeps the toolchain file of its first
# configure, so one configured on another Qt is started afresh.
ON_WINDOWS_QT := -DCMAKE_TOOLCHAIN_FILE=$$qt/lib/cmake/Qt6/qt.toolchain.cmake \
                 -DQT_CHAINLOAD_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
                 -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$$(gcc -print-multiarch)/cmake

.PHONY: all deps run test build install uninstall deb format format-check check-includes sanitize tsan fuzz \
        bench wine-test windows wine-app-test bench-windows mutate clean

all: build

# Everything every target needs.
deps:
	@$(DEPS)

$(BUILD)/CMakeCache.txt:
	@$(DEPS) build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

# The program, and the spreadsheet module when LibreOffice's SDK is there.
build: $(BUILD)/CMakeCache.txt
	@$(DEPS) build
	cmake --build $(BUILD) -j $(JOBS)

# Builds Halvane and starts it with ARGS, for instance: make run ARGS='/DELAY 1:30:00'
run: $(BUILD)/CMakeCache.txt
	@$(DEPS) build
	cmake --build $(BUILD) -j $(JOBS) --target halvane
	./$(BUILD)/halvane $(ARGS)

# Builds everything with warnings as errors and runs every test.
test:
	@$(DEPS) build office test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_WERROR=ON -DHALVANE_CALC=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Installs the program, its module, menu entry, icons, metainfo, manual page
# and README under PREFIX (and DESTDIR); build/install_manifest.txt lists them.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Removes exactly the files the last make install put in place.
uninstall:
	cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P cmake/uninstall.cmake

# The Debian packages halvane and halvane-calc, in ../, checked by lintian.
deb:
	@$(DEPS) build office package
	JOBS=$(JOBS) scripts/build-deb.sh

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(DEPS) build office test
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DHALVANE_WERROR=ON -DHALVANE_CALC=ON "-DHALVANE_SANITIZE=address;undefined"
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -LE e2e

# The threaded parts under ThreadSanitizer: the test programs labelled
# "thread" only, built and run.
tsan:
	@$(DEPS) build office test
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DHALVANE_WERROR=ON -DHALVANE_SANITIZE=thread
	cmake --build build-tsan -j $(JOBS) --target halvane_thread_tests
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -L thread

# The rules, the platform layer's Windows backend and their tests, cross-built
# with MinGW-w64 (no Qt) and run under Wine in a prefix of their own.
wine-test:
	@$(DEPS) wine
	cmake -S . -B build-wine -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DHALVANE_QT=OFF \
	    $(WINDOWS_BUILD_TYPE) -DHALVANE_WERROR=ON
	cmake --build build-wine -j $(JOBS)
	scripts/wine-test.sh build-wine $(JOBS)

# The whole program for 64-bit Windows: a static Qt built once into the user's
# cache (scripts/build-qt-windows.sh), then a static halvane.exe cross-built
# on it and packed with the README into
# build-windows/halvane-<version>-windows-x86_64.zip.
windows: deps
	@qt=$$(scripts/build-qt-windows.sh $(JOBS)) && \
	if [ -f build-windows/CMakeCache.txt ] && \
	   ! grep -q "^CMAKE_TOOLCHAIN_FILE:[A-Z]*=$$qt/" build-windows/CMakeCache.txt; then \
	    echo "build-windows was configured on another Qt: starting it afresh"; rm -rf build-windows; \
	fi && \
	cmake -S . -B build-windows $(ON_WINDOWS_QT) $(WINDOWS_BUILD_TYPE) -DHALVANE_WERROR=ON \
	    -DHALVANE_TESTS_ON_QT_ONLY=ON
	cmake --build build-windows -j $(JOBS) --target windows_zip

# That program's tests under Wine: the Qt-based unit and window tests, and the
# real halvane.exe end to end (a test build of it whose power-off is recorded).
# The tests without Qt are wine-test's.
wine-app-test: windows
	cmake --build build-windows -j $(JOBS)
	scripts/wine-test.sh build-windows $(JOBS)

# Start-up of halvane.exe under Wine beside a bare Qt window cross-built the
# same way, and the sizes of the exe and the zip: bench/RESULTS-windows.md.
bench-windows: windows
	cmake --build build-windows -j $(JOBS) --target halvane_test_exe
	@qt=$$(scripts/build-qt-windows.sh $(JOBS)) && \
	cmake -S bench/floor -B build-windows/bench-floor $(ON_WINDOWS_QT) $(WINDOWS_BUILD_TYPE)
	cmake --build build-windows/bench-floor -j $(JOBS)
	cc -O2 -o build-windows/bench-floor/mapwait bench/tools/mapwait.c -lX11 -lXdamage
	/usr/bin/python3 bench/wine_startup.py build-windows

# Every libFuzzer target for FUZZ_SECONDS seconds, JOBS of them at a time
# (scripts/fuzz-short.sh), from the seed corpus in fuzz/corpus. The long
# mode, FUZZ_RUNS=10000000, runs them all at once to that many runs each and
# writes their figures into the notes of bench/RESULTS.md
# (scripts/fuzz-long.py).
fuzz:
	@$(DEPS) build fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DHALVANE_FUZZ=ON -DHALVANE_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
ifneq ($(FUZZ_RUNS),)
	scripts/fuzz-long.py $(FUZZ_RUNS)
else
	scripts/fuzz-short.sh $(FUZZ_SECONDS) $(JOBS)
endif

# Every benchmark beside the floor and the peer, in build-bench; writes bench/RESULTS.md.
bench: deps
	BENCH_BUILD=build-bench bench/run.sh

# Plants faults one at a time in the rules and the pure platform code, reruns
# their unit tests in build-mutate and writes tests/mutants.md
# (scripts/mutate.py). Run before a change to the rules is called done; not
# part of CI. MUTATE_ARGS='--per-file 0' plants every fault instead of a sample.
mutate:
	@$(DEPS) build office test mutate
	python3 scripts/mutate.py --jobs $(MUTATE_JOBS) $(MUTATE_ARGS)

format:
	@$(DEPS) format
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the files, when any C++ file differs from .clang-format's layout.
format-check:
	@$(DEPS) format
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

# Fails on an include under src/ that goes up a tier or round a loop of folders.
check-includes:
	scripts/check-includes.py

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz build-wine build-deb build-mutate build-windows
