# The two set-up commands of the README, and the package install they share.
#   make run   install what is missing, build, start the simulator as COM1 and the program
#   make test  install what is missing, build, run every test through ctest

BUILD_DIR ?= build
RUN_DIR   ?= run
JOBS      ?= $(shell nproc)

BUILD_PACKAGES = cmake g++ make pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev qt6-qpa-plugins libgl-dev \
                 libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev fonts-dejavu-core fonts-liberation2
RUN_PACKAGES   = xdg-utils
TEST_PACKAGES  = g++-mingw-w64-x86-64 wine64

.PHONY: run test build deps-build deps-run deps-test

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
	$(call install_missing,$(TEST_PACKAGES))

build: deps-build
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: deps-test build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: deps-run build
	BUILD_DIR=$(BUILD_DIR) RUN_DIR=$(RUN_DIR) ./scripts/run.sh
