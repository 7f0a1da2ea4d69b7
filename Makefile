# Front door: every target installs what is missing, then drives CMake.
# `make help` lists the targets.
.PHONY: all help build run run-game gallery test bench lint format check-layers setup-windows \
	bootstrap clean disk idle-measure bench-compare sound-soak fuzz soak deb web serve-web test-web web-figures

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# How long `make fuzz` runs each fuzz target, and `make soak` each program.
SECONDS ?= 60

all: build

help:
	@echo "make run            build, then start QUINTAV in a window"
	@echo "make run-game       build, then start globrain"
	@echo "make gallery        build, then start the toolkit's gallery"
	@echo "make build          build the programs into build/bin"
	@echo "make test           build with AddressSanitizer and UBSan, run the whole suite"
	@echo "make bench          build optimised and run the benchmarks"
	@echo "make idle-measure   measure the idle CPU of a window"
	@echo "make bench-compare  the programs against a bare SDL program, side by side"
	@echo "make sound-soak     globrain's sound over long games: heard, lag, memory"
	@echo "make lint           check the formatting of every tracked source"
	@echo "make format         format every tracked source"
	@echo "make check-layers   check that includes point down the layers"
	@echo "make fuzz           run each fuzz target SECONDS seconds (default 60; clang)"
	@echo "make soak           run random scripts through the programs for SECONDS seconds"
	@echo "make setup-windows  build setup.exe, 64-bit and 32-bit"
	@echo "make disk           build the Windows disk into build-disk/disk and quintavera-disk.zip"
	@echo "make deb            build the Debian package and check it with lintian"
	@echo "make web            build the browser pages into build-web/web (emscripten)"
	@echo "make serve-web      build them, then serve them on localhost"
	@echo "make test-web       build them, then run the browser tests in headless Chromium"
	@echo "make web-figures    measure the pages' size, first frame and idle CPU"
	@echo "make bootstrap      install the Debian packages the build needs"
	@echo "make clean          remove every build directory"

bootstrap:
	@scripts/bootstrap

build/build.ninja: | bootstrap
	cmake --preset default

build: bootstrap build/build.ninja
	cmake --build build -j $(JOBS)

# A window needs a display that answers: said before starting, rather than
# left to the program. QUINTAV starts where you stand, the clone's root, so
# that its printed reports (PRN.TXT) land there; it finds its data beside
# itself.
run: build
	@scripts/check-display "make run"
	build/bin/QUINTAV

run-game: build
	@scripts/check-display "make run-game"
	cd build/bin && ./globrain

gallery: build
	@scripts/check-display "make gallery"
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

# Idle CPU and wake-ups, presents, start-up and a headless run, against a
# bare SDL program (IDLE_SECONDS, ROUNDS as bench/compare.sh says).
bench-compare: bootstrap build-release/build.ninja
	cmake --build build-release -j $(JOBS)
	bench/compare.sh build-release

# HOURS of globrain's demo games (default 10) and MINUTES through the sound
# device (default 5), as bench/sound-soak.sh says.
sound-soak: bootstrap build-release/build.ninja
	cmake --build build-release -j $(JOBS) --target globrain sound_soak
	bench/sound-soak.sh build-release $(or $(HOURS),10) $(or $(MINUTES),5)

idle-measure: build
	bench/idle-cpu.sh build/bin/pcdemo

lint: bootstrap
	scripts/lint

format: bootstrap
	scripts/lint --fix

check-layers:
	@scripts/check-layers
	@echo "layers hold"

build-fuzz/build.ninja:
	@scripts/bootstrap --with-clang
	cmake --preset fuzz

fuzz: build-fuzz/build.ninja
	@scripts/bootstrap --with-clang
	cmake --build build-fuzz -j $(JOBS)
	fuzz/run build-fuzz $(SECONDS)

soak: build-sanitize/build.ninja
	cmake --build build-sanitize -j $(JOBS) --target QUINTAV globrain gallery soak_script
	scripts/soak build-sanitize $(SECONDS)

setup-windows:
	@scripts/bootstrap --with-windows
	cmake -S setup/standalone -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake
	cmake --build build-windows --target setup
	cmake -S setup/standalone -B build-windows32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake -DDISK_MINGW_TRIPLE=i686-w64-mingw32
	cmake --build build-windows32 --target setup

# The Windows disk: the Windows build (the `windows` preset, 64-bit, with the
# generators of build/) of QUINTAV.EXE, GLOBRAIN.EXE, setup.exe and
# BINXZ.EXE, SDL2.dll from bootstrap's build of Debian's source, and the data
# files of the host build.
DISK_VERSION = $(shell grep -o 'quintavera_disk VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
DISK_SDL2 = build-windows-deps/sdl2-x86_64-w64-mingw32/bin/SDL2.dll

disk: build
	@scripts/bootstrap --with-windows
	@[ -f $(DISK_SDL2) ] || { echo "make disk: $(DISK_SDL2) is missing: scripts/bootstrap --with-windows could not build SDL2 (see what it said above)" >&2; exit 1; }
	@[ -f build-disk/windows/build.ninja ] || cmake --preset windows
	cmake --build build-disk/windows -j $(JOBS) --target QUINTAV globrain setup BINXZ
	packaging/disk/make-disk build-disk/disk build-disk/windows/bin build/bin $(DISK_SDL2) $(DISK_VERSION) build-disk/quintavera-disk.zip

# A Debian package of the installed layout (prefix /usr), with Debian's
# hardened flags as debian/rules asks for them, checked by lintian; the same
# package dpkg-buildpackage builds from debian/ (packaging/tests/debian_build.sh
# compares the two).
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
deb:
	@scripts/bootstrap --with-deb
	cmake --preset deb >/dev/null \
	  -DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CXXFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" \
	  -DCMAKE_MODULE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" \
	  -DCMAKE_SHARED_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build build-deb -j $(JOBS)
	rm -rf build-deb/packages
	cd build-deb && cpack -G DEB
	lintian -I --pedantic --fail-on error,warning build-deb/packages/*.deb
	@ls build-deb/packages/*.deb

# The browser build: emscripten, with the generators of the host build/.
# Debian's emscripten finds its node modules through NODE_PATH when node is
# not Debian's own.
WEB_ENV = NODE_PATH=/usr/share/nodejs
# The first free port from 8000 on, unless PORT says.
PORT ?=

web:
	@scripts/bootstrap --with-web
	@[ -f build/build.ninja ] || cmake --preset default
	cmake --build build -j $(JOBS)
	@[ -f build-web/build.ninja ] || $(WEB_ENV) cmake --preset web
	$(WEB_ENV) cmake --build build-web -j $(JOBS)

serve-web: web
	web/serve build-web/web $(PORT)

test-web: web
	cd web/tests && node --test

web-figures: web
	node web/tests/figures.mjs

clean:
	rm -rf build build-debug build-release build-sanitize build-windows build-windows32 build-fuzz build-deb build-web build-disk
