# make        build and stage the program folder in build/dist
# make run    build and start the menu
# make test   build and run every test but the Windows build's
# make bench  build in Release and run the benchmarks
# make art    redraw the menu pictures from assets/art
# make package  build in Release and make the .deb and .tar.gz (build-package/packages/)
# make test-sanitize  every test under AddressSanitizer, UBSan and LeakSanitizer
# make fuzz     fuzz the picture and font loaders, FUZZ_SECONDS each
# make soak     run the menu for SOAK_FRAMES frames under Xvfb and report its memory
# make test-fresh  make test and make run (or FRESH_TARGET) from the committed HEAD in a new
#               minimal Debian root, as on a machine that has nothing yet
# make windows-deps  the toolchain, Wine and NSIS, and the Windows build's
#               libraries from Debian's source packages (built once, then cached)
# make windows  the Windows program folder in build-windows/dist (mingw-w64)
# make package-windows  build for Windows in Release and make the zip and the
#               installer (build-windows-release/packages/)
# make test-windows  the Windows build's unit tests, end-to-end tests and
#               installer test under Wine
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench art package clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/dist/pocket-pastimes

# The tests labelled windows need the Windows build: make test-windows.
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -LE windows

# The Windows figures come from build-windows-release (below), run under Wine.
bench: deps windows-release
	cmake --build $(WINDOWS_RELEASE_DIR) -j $(JOBS) --target bench-reference
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release \
	  -DPOCKET_BENCH_WINDOWS_BUILD=$(CURDIR)/$(WINDOWS_RELEASE_DIR)
	cmake --build build-release -j $(JOBS)
	cmake --build build-release --target bench

art:
	@scripts/install-deps --art
	/usr/bin/python3 assets/art/generate.py

package: deps
	cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DPOCKET_BUILD_TESTS=OFF
	cmake --build build-package -j $(JOBS)
	cd build-package && cpack

clean:
	rm -rf $(BUILD_DIR) build-release build-package build-sanitize build-fuzz build-windows \
	  build-windows-release

# The sanitizers are gcc's own. Leaks of third-party libraries are suppressed
# by library name in tests/sanitize/lsan.supp, and one read past a buffer in
# SDL in tests/sanitize/asan.supp; never ours. Every report, from
# a test or from a program a test started, lands in SANITIZE_REPORTS, and any
# report there fails the run, whatever the test made of the exit code.
# intercept_tls_get_addr=0: gcc 12's runtime takes a dynamic TLS block that
# malloc happens to place 16 bytes into a page for one with glibc 2.19's
# header, reads the two words before it as a range to scan, and LeakSanitizer's
# tracer dies scanning that range at exit ("Tracer caught signal 11"). Mesa's
# llvmpipe gives each of its threads (one per core) such blocks, so on a
# machine with many cores some block lands there and the menu's leak check
# dies every run. Our code keeps nothing in dynamic TLS (it is linked into the
# program, whose TLS is static), so nothing of ours goes unscanned.
# A report that holds nothing but LeakSanitizer's own "Unable to get
# registers from thread N." is no finding: its tracer could not read one
# thread's registers while it stopped the program for the leak check at exit,
# and scanned that thread's whole stack instead (or passed over a thread
# already gone). Seen once, in a two-core run, from a program that reported
# nothing else. A report with any other line, a leak among them, still fails
# the run.
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
SANITIZE_REPORTS = $(CURDIR)/build-sanitize/sanitizer-reports
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0:suppressions=$(CURDIR)/tests/sanitize/asan.supp:log_path=$(SANITIZE_REPORTS)/asan \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$(SANITIZE_REPORTS)/ubsan
FUZZ_SECONDS ?= 300
SOAK_FRAMES ?= 36000

.PHONY: test-sanitize test-fresh fuzz soak

test-sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build build-sanitize -j $(JOBS)
	rm -rf $(SANITIZE_REPORTS) && mkdir -p $(SANITIZE_REPORTS)
	cd build-sanitize && status=0 && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) -LE windows || status=$$?; \
	for report in $(SANITIZE_REPORTS)/*; do \
	  [ -f "$$report" ] || continue; \
	  if [ -s "$$report" ] && ! grep -qv '^==[0-9]*==Unable to get registers from thread [0-9]*\.$$' "$$report"; then \
	    echo "== only LeakSanitizer's warning of a thread it could not read, no finding: $$report"; continue; \
	  fi; \
	  echo "== sanitizer report $$report"; cat "$$report"; status=1; \
	done; \
	exit $$status

# As root (through sudo otherwise); the root is kept for a day under
# /var/cache/pocket-pastimes. See scripts/test-fresh.
# FRESH_TARGET=test-windows runs that target there instead.
FRESH_TARGET ?= test

test-fresh:
	@scripts/install-deps --fresh
	scripts/test-fresh $(FRESH_TARGET)

# One fuzzer at a time; new inputs collect in build-fuzz/corpus, findings in
# build-fuzz/findings (see tests/fuzz/README.md).
fuzz:
	@scripts/install-deps --fuzz
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPOCKET_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_png fuzz_font
	for kind in png font; do \
	  mkdir -p build-fuzz/corpus/$$kind build-fuzz/findings && \
	  build-fuzz/tests/fuzz/fuzz_$$kind -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 \
	    -dict=tests/fuzz/$$kind.dict -artifact_prefix=build-fuzz/findings/$$kind- \
	    build-fuzz/corpus/$$kind tests/fuzz/corpus/$$kind || exit 1; \
	done

# Ten minutes at 60 Hz by default; prints the resident memory figures and
# fails when memory grew after warm-up or a renderer failed.
soak: build
	cmake --build $(BUILD_DIR) --target soak_driver
	$(BUILD_DIR)/tests/soak/soak_driver --frames $(SOAK_FRAMES) --program $(BUILD_DIR)/dist/pocket-pastimes

# The Windows build's static libraries, cross-built once from Debian's source
# packages into a prefix under /var/cache/pocket-pastimes (as root, through
# sudo otherwise); WINDOWS_DEPS names it, for the toolchain file
# (-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DPOCKET_WINDOWS_DEPS=...).
WINDOWS_DEPS = $(shell scripts/build-windows-deps --prefix)

.PHONY: windows-deps

windows-deps:
	@scripts/install-deps --windows
	scripts/build-windows-deps

# The Windows build in build-windows/: the program folder staged in
# build-windows/dist as build/dist is, cross-built with mingw-w64 against the
# libraries above. `make test-windows-unit` runs its unit tests under Wine;
# `make test-windows` those and then every test of the Linux tree labelled
# windows, which drive that build under Wine (one at a time: each starts
# Wine's services of its own).
WINDOWS_BUILD_DIR ?= build-windows

.PHONY: windows test-windows-unit test-windows

windows: windows-deps
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DPOCKET_WINDOWS_DEPS=$(WINDOWS_DEPS)
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)

test-windows-unit: windows
	cd $(WINDOWS_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The Windows program in Release, tests off, in build-windows-release: what
# the packages hold and what the bench measures under Wine.
WINDOWS_RELEASE_DIR ?= build-windows-release

.PHONY: windows-release package-windows

windows-release: windows-deps
	cmake -S . -B $(WINDOWS_RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DPOCKET_BUILD_TESTS=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DPOCKET_WINDOWS_DEPS=$(WINDOWS_DEPS)
	cmake --build $(WINDOWS_RELEASE_DIR) -j $(JOBS)

# pocket-pastimes-<version>-win64.zip (the program folder) and
# pocket-pastimes-<version>-setup.exe (NSIS) in build-windows-release/packages.
# (make test-windows makes them from its own build, for the installer test.)
package-windows: windows-release
	cmake --build $(WINDOWS_RELEASE_DIR) --target package_windows

# The Windows build's tests: its unit tests under Wine, then every test
# labelled windows in the Linux build (the end-to-end tests driving the
# Windows program under Wine, the installer test), with the packages made
# from the same build.
test-windows: test-windows-unit build
	cmake --build $(WINDOWS_BUILD_DIR) --target package_windows
	cd $(BUILD_DIR) && POCKET_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD_DIR)) \
	  POCKET_WINDOWS_PACKAGES=$(abspath $(WINDOWS_BUILD_DIR))/packages \
	  ctest --output-on-failure -L windows
