# The two set-up commands of the README, and the package install they share.
#   make run   install what is missing, build, start the simulator as COM1 and the program
#   make test  install what is missing, build, run every test through ctest, then again
#              in a build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer,
#              then fuzz each fuzz target for FUZZ_SECONDS
#   make soak  the long soak against the simulator (10000 frames, 50 reconnects)
#   make fuzz  build the fuzz targets with clang and libFuzzer, run each FUZZ_SECONDS,
#              FUZZ_JOBS targets at a time

BUILD_DIR      ?= build
ASAN_BUILD_DIR ?= build-asan
FUZZ_BUILD_DIR ?= build-fuzz
RUN_DIR        ?= run
JOBS           ?= $(shell nproc)
FUZZ_SECONDS   ?= 30
FUZZ_JOBS      ?= $(JOBS)

BUILD_PACKAGES = cmake g++ make pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev qt6-qpa-plugins libgl-dev \
                 libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev fonts-dejavu-core fonts-liberation2
RUN_PACKAGES   = xdg-utils qt6-translations-l10n
TEST_PACKAGES  = g++-mingw-w64-x86-64 wine64 xvfb xauth
FUZZ_PACKAGES  = clang libclang-rt-14-dev

# The sanitizer run stops at the first finding. LeakSanitizer is told to pass
# over what Qt and fontconfig keep for the life of the process, never our code.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-suppressions.txt:print_suppressions=0

FUZZ_RUN = FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) tests/fuzz/run-fuzzers.sh $(FUZZ_BUILD_DIR)

.PHONY: run test build build-asan build-fuzz soak fuzz deps-build deps-run deps-test deps-fuzz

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

deps-test: deps-build
	$(call install_missing,$(TEST_PACKAGES) $(FUZZ_PACKAGES))

deps-fuzz: deps-build
	$(call install_missing,$(FUZZ_PACKAGES))

# Optimised, with line tables only: a backtrace still names file and line, and
# the build takes a third less time than with full debug information.
build: deps-build
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
	cmake --build $(BUILD_DIR) -j $(JOBS)

# -O1 with line tables only, as the sanitizers advise: half the compile time of
# -O2 -g, and assertions stay on.
build-asan: deps-build
	cmake -S . -B $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
	  -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DKESTROVA_SANITIZE=ON
	cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)

# The Windows leg runs once, from the normal build: it cross-builds on its own.
# The fuzzing comes last, so that a finding is never the first news of a fault
# the ordinary tests would have named more plainly.
test: deps-test build build-asan build-fuzz
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD_DIR) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen \
	  ctest --output-on-failure -j $(JOBS) -E '^win\.'
	$(FUZZ_RUN)

soak: deps-test build
	cd $(BUILD_DIR) && ctest -C Long -R '^soak\.long$$' --output-on-failure --verbose

build-fuzz: deps-fuzz
	cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzz_targets

fuzz: build-fuzz
	$(FUZZ_RUN)

run: deps-run build
	BUILD_DIR=$(BUILD_DIR) RUN_DIR=$(RUN_DIR) ./scripts/run.sh
