# Front door: every target installs what is missing, then drives CMake.
.PHONY: all build run run-game gallery test bench lint format setup-windows bootstrap clean idle-measure deb

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

all: build

bootstrap:
	@scripts/bootstrap

build/build.ninja: | bootstrap
	cmake --preset default

build: bootstrap build/build.ninja
	cmake --build build -j $(JOBS)

run: build
	cd build/bin && ./QUINTAV

run-game: build
	cd build/bin && ./globrain

gallery: build
	cd build/bin && ./gallery

build-sanitize/build.ninja: | bootstrap
	cmake --preset sanitize

# The tests also build setup.exe and run it under Wine; the Windows tools are
# installed before configuring, so that CMake finds them.
test:
	@scripts/bootstrap --with-windows
	@[ -f build-sanitize/build.ninja ] || cmake --preset sanitize
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

build-release/build.ninja: | bootstrap
	cmake --preset release

bench: bootstrap build-release/build.ninja
	cmake --build build-release -j $(JOBS) --target benchmarks
	build-release/bench/benchmarks

idle-measure: build
	bench/idle-cpu.sh build/bin/pcdemo

lint: bootstrap build/build.ninja
	cmake --build build --target lint

format: bootstrap build/build.ninja
	cmake --build build --target format

setup-windows:
	@scripts/bootstrap --with-windows
	cmake -S setup/standalone -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake
	cmake --build build-windows --target setup
	cmake -S setup/standalone -B build-windows32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake -DDISK_MINGW_TRIPLE=i686-w64-mingw32
	cmake --build build-windows32 --target setup

# A Debian package of the installed layout (prefix /usr), checked by lintian.
deb:
	@scripts/bootstrap --with-deb
	@[ -f build-deb/build.ninja ] || cmake --preset deb
	cmake --build build-deb -j $(JOBS)
	rm -rf build-deb/packages
	cd build-deb && cpack -G DEB
	lintian --fail-on error build-deb/packages/*.deb
	@ls build-deb/packages/*.deb

clean:
	rm -rf build build-debug build-release build-sanitize build-windows build-windows32 build-fuzz build-deb
