# The commands of the README, and the package install they share. Each build is
# a preset of CMakePresets.json in a folder of its own: build (default),
# build-asan (sanitizers), build-fuzz (fuzz).
#   make run     install what is missing, build, start the simulator as COM1 and the program
#   make check   the everyday loop: build incrementally, then run each test program once,
#                without the runs against the simulator, the soak and the Windows leg
#   make test    the gate of .ci/run: check the formatting, build, run every test through
#                ctest, then again in a build with AddressSanitizer, UndefinedBehaviorSanitizer
#                and LeakSanitizer, then fuzz each fuzz target for FUZZ_SECONDS
#   make format  apply .clang-format to every C++ file of src, tests, sim and bench
#   make soak    the long soaks: against the simulator (10000 frames, 50 reconnects), then
#                the archive's faults (2000 records on each of two lanes, 12 server kills,
#                a full spool disk, a revoked right, a lane's lock held a minute)
#   make fuzz    build the fuzz targets with clang and libFuzzer, run each FUZZ_SECONDS,
#                FUZZ_JOBS targets at a time
#   make bench   the benchmarks: the poll cycle, then the console on a virtual desk beside a
#                bare Qt window, idle and loaded, and the instructions of its start;
#                they print figures and fail on none
#   make package the Debian packages kestrova and kestrova-sim and the source archive, in dist/
#   make windows the Windows program, cross-built with mingw-w64: a folder, a zip and an
#                installer in dist/, beside the source archives; the Qt it links is
#                cross-built once into WINDOWS_CACHE (QTCHARTS_TARBALL: Qt Charts' release
#                tarball, for a mirror without Debian's)
#   make windows-test  the installer's legs under Wine against the simulator, each in a fresh
#                prefix: end to end, 100 starts and closes, every user's data folder, upgrades,
#                the archive on a private PostgreSQL server over TLS

RUN_DIR        ?= run
JOBS           ?= $(shell nproc)
FUZZ_SECONDS   ?= 30
FUZZ_JOBS      ?= $(JOBS)

BUILD_PACKAGES  = cmake ninja-build g++ make pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev \
                  qt6-qpa-plugins libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev fonts-dejavu-core \
                  fonts-liberation2
# The archive's database drivers: SQLite on the desk, PostgreSQL for a station.
RUN_PACKAGES    = xdg-utils qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-psql
# The compiler cache, which make check and make test compile through.
CHECK_PACKAGES  = ccache
FORMAT_PACKAGES = clang-format
# LibreOffice plays a saved metafile in the tests, as an office suite would;
# openbox frames the main window on a virtual X server.
# The archive's tests start private PostgreSQL servers.
# The package test builds the Debian packages and checks them with lintian.
# git builds the lanes of earlier releases from the history for the old-lane check.
PACKAGE_PACKAGES = dpkg-dev lintian
TEST_PACKAGES   = $(CHECK_PACKAGES) git g++-mingw-w64-x86-64 wine64 xvfb xauth openbox libreoffice-draw-nogui postgresql poppler-utils \
                  libqt6sql6-sqlite libqt6sql6-psql $(FORMAT_PACKAGES) $(PACKAGE_PACKAGES)
BENCH_PACKAGES  = xvfb xauth libxcb1-dev libqt6sql6-sqlite valgrind
FUZZ_PACKAGES   = clang libclang-rt-14-dev

# The Windows program: the compilers, the assembler and Tcl that libjpeg-turbo's and
# SQLite's builds use (dpkg-dev brings the Perl of OpenSSL's), GoogleTest's sources, NSIS,
# Qt's Russian translations, and git for the source archive beside the packages.
WINDOWS_PACKAGES = g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev nasm tcl googletest \
                   nsis zip qt6-translations-l10n git
WINDOWS_TEST_PACKAGES = wine64 fonts-wine fonts-liberation2 xvfb xauth xdotool imagemagick postgresql openssl

WINDOWS_CACHE    ?= $(HOME)/.cache/kestrova
QTCHARTS_TARBALL ?=
# Where make windows-test leaves its screenshot of the program under Wine.
WINDOWS_SHOT     ?= dist/windows-under-wine.png
# The project's version from CMakeLists.txt. Braces, not parentheses, around the call:
# make would count the unbalanced "(" of "project(" as part of it.
VERSION          := ${shell sed -n 's/^project(kestrova VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt}

FORMATTED_FOLDERS = src tests sim bench
FORMATTED_FILES   = $(shell find $(FORMATTED_FOLDERS) -name '*.cpp' -o -name '*.h')

FUZZ_RUN = FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) tests/fuzz/run-fuzzers.sh build-fuzz

.PHONY: run check test format check-format build build-asan build-fuzz soak fuzz \
        bench package windows windows-test deps-build deps-run deps-check deps-test deps-format \
        deps-fuzz deps-bench deps-package deps-windows deps-windows-test

# Installs the Debian packages in $(1) that are not installed yet. As root it
# runs apt-get; otherwise it prints the exact command to run and stops.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "These Debian packages are missing. Install them, then run make again:"; \
	    echo "  sudo apt-get install$$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

deps-build:
	$(call install_missing,$(BUILD_PACKAGES))

deps-run: deps-build
	$(call install_missing,$(RUN_PACKAGES))

deps-check: deps-build
	$(call install_missing,$(CHECK_PACKAGES))

deps-test: deps-build
	$(call install_missing,$(TEST_PACKAGES) $(FUZZ_PACKAGES))

deps-format:
	$(call install_missing,$(FORMAT_PACKAGES))

deps-fuzz: deps-build
	$(call install_missing,$(FUZZ_PACKAGES))

deps-bench: deps-build
	$(call install_missing,$(BENCH_PACKAGES))

deps-package: deps-build
	$(call install_missing,$(PACKAGE_PACKAGES))

deps-windows: deps-build
	$(call install_missing,$(WINDOWS_PACKAGES))

deps-windows-test: deps-windows
	$(call install_missing,$(WINDOWS_TEST_PACKAGES))

# Configuring again finds what was installed since (Wine, mingw-w64, Xvfb turn
# the Windows leg and the desktop hand-off from skipped to run). --fresh lets a
# changed preset, its generator too, take over a folder made before.
build: deps-build
	cmake --preset default --fresh
	cmake --build --preset default -j $(JOBS)

build-asan: deps-build
	cmake --preset sanitizers --fresh
	cmake --build --preset sanitizers -j $(JOBS)

build-fuzz: deps-fuzz
	cmake --preset fuzz --fresh
	cmake --build --preset fuzz -j $(JOBS)

# Configures only a folder that has never been configured: after that the build
# runs CMake again itself whenever a CMakeLists.txt changes.
check: deps-check
	@[ -f build/build.ninja ] || cmake --preset default --fresh
	cmake --build --preset default -j $(JOBS)
	ctest --preset check -j $(JOBS)

check-format: deps-format
	@echo "clang-format --dry-run -Werror on every C++ file of $(FORMATTED_FOLDERS)"
	@clang-format --dry-run -Werror $(FORMATTED_FILES)

format: deps-format
	@echo "clang-format -i on every C++ file of $(FORMATTED_FOLDERS)"
	@clang-format -i $(FORMATTED_FILES)

# The Windows leg runs once, from the normal build: it cross-builds on its own.
# The fuzzing comes last, so that a finding is never the first news of a fault
# the ordinary tests would have named more plainly. Each stage is timed, and the
# times and the compiler cache's hits are printed at the end, or at the stage
# that failed (scripts/gate-stages.sh).
GATE_LOG = build/gate-stages
STAGE    = @scripts/gate-stages.sh run $(GATE_LOG)
SUBMAKE  = $(MAKE) --no-print-directory
test: export CCACHE_STATSLOG = $(CURDIR)/$(GATE_LOG)/ccache-stats.log
test:
	@scripts/gate-stages.sh start $(GATE_LOG)
	$(STAGE) packages $(SUBMAKE) deps-test
	$(STAGE) formatting $(SUBMAKE) check-format
	$(STAGE) "build default" $(SUBMAKE) build
	$(STAGE) "build sanitizers" $(SUBMAKE) build-asan
	$(STAGE) "build fuzz" $(SUBMAKE) build-fuzz
	$(STAGE) "ctest default" ctest --preset default -j $(JOBS)
	$(STAGE) "ctest sanitizers" ctest --preset sanitizers -j $(JOBS)
	$(STAGE) fuzzing env $(FUZZ_RUN)
	@scripts/gate-stages.sh summary $(GATE_LOG)

# The archive's soak runs after the dialogue's, alone: its timings are printed,
# and a machine busy with the other would only blur them.
soak: deps-test build
	ctest --preset soak
	ctest --preset soak -R '^soak\.archive\.long$$'

fuzz: build-fuzz
	$(FUZZ_RUN)

# The desk figures need an X server of their own: -noreset keeps it up between
# the programs they start and stop. BENCH_BEFORE names an earlier build of the
# program to measure beside this one, in the same run.
BENCH_BEFORE ?=
bench: deps-bench build
	build/bench/poll_cycle_bench
	build/bench/archive_bench
	xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build/bench/desk_bench \
	  --program build/src/windows/kestrova --bare build/bench/bare_window --sim build/sim/kestrova-sim \
	  $(if $(BENCH_BEFORE),--before $(BENCH_BEFORE))
	xvfb-run -a -s "-screen 0 1280x1024x24" bench/start-instructions.sh \
	  build/bench/libfirst_paint_probe.so build/src/windows/kestrova build/bench/bare_window \
	  $(BENCH_BEFORE)

# The packages link Qt Charts, so they are a combined work under the GPL-3.0:
# the source archive of the same commit goes beside them.
# A tree with uncommitted changes is refused (KESTROVA_ALLOW_UNCOMMITTED=1 for development).
package: deps-package build
	$(call install_missing,git)
	scripts/windows/source-archive.sh --check
	rm -rf dist/deb && cpack --config build/CPackConfig.cmake -B dist/deb
	mv dist/deb/*.deb dist/ && rm -rf dist/deb
	scripts/windows/source-archive.sh dist $(VERSION)
	lintian --fail-on error dist/kestrova_$(VERSION)_*.deb dist/kestrova-sim_$(VERSION)_*.deb
	ls -l dist/*$(VERSION)*

# Qt and PostgreSQL's client are cross-built only when their cache folders are missing or
# incomplete. A tree with uncommitted changes is refused (KESTROVA_ALLOW_UNCOMMITTED=1 for
# development).
windows: deps-windows
	WINDOWS_CACHE="$(WINDOWS_CACHE)" QTCHARTS_TARBALL="$(QTCHARTS_TARBALL)" JOBS=$(JOBS) \
	  nice -n 10 scripts/windows/build.sh build-windows dist

# Each leg in a fresh Wine prefix on a virtual X display of its own; the
# simulator is the Linux build's.
WINDOWS_SETUP      = dist/kestrova-$(VERSION)-setup.exe
WINDOWS_UNDER_XVFB = xvfb-run -a -s "-screen 0 1280x1024x24"
WINDOWS_TEST_WORK  = build/installer-test
windows-test: deps-windows-test windows build
	$(WINDOWS_UNDER_XVFB) tests/installer/run-under-wine.sh \
	  $(WINDOWS_SETUP) build/sim/kestrova-sim $(WINDOWS_TEST_WORK)/wine $(WINDOWS_SHOT)
	$(WINDOWS_UNDER_XVFB) tests/installer/start-and-close.sh \
	  $(WINDOWS_SETUP) build/sim/kestrova-sim $(WINDOWS_TEST_WORK)/start-and-close 100
	$(WINDOWS_UNDER_XVFB) tests/installer/all-users.sh \
	  $(WINDOWS_SETUP) build/sim/kestrova-sim $(WINDOWS_TEST_WORK)/all-users
	$(WINDOWS_UNDER_XVFB) tests/installer/upgrade.sh $(WINDOWS_SETUP) dist/kestrova-$(VERSION)-windows-x64 \
	  build/sim/kestrova-sim $(WINDOWS_TEST_WORK)/upgrade
	$(WINDOWS_UNDER_XVFB) tests/installer/postgresql.sh \
	  $(WINDOWS_SETUP) build/sim/kestrova-sim $(WINDOWS_TEST_WORK)/postgresql

run: deps-run build
	RUN_DIR=$(RUN_DIR) ./scripts/run.sh
