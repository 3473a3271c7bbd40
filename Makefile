# make        build and stage the program folder in build/dist
# make run    build and start the menu
# make test   build and run every test
# make bench  build in Release and run the benchmarks
# make art    redraw the menu pictures from assets/art
# make package  build in Release and make the .deb and .tar.gz (build-package/packages/)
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

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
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
	rm -rf $(BUILD_DIR) build-release build-package
