# `make`       installs what is missing, builds the plug-in (Release) and installs Lumetra.vst3 into ~/.vst3.
# `make test`  installs what is missing, builds everything and runs every test; non-zero on any failure.
# `make windows`       cross-builds Lumetra.vst3 for 64-bit Windows with MinGW-w64 into $(BUILD)/windows.
# `make test-windows`  the same, then runs the Windows tests under Wine (the reference render comes from
#                      $(BUILD)/test when `make test` has configured it, else from a Linux build of its own).

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all plugin test windows test-windows clean

all: plugin

plugin:
	scripts/setup.sh plugin
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DLUMETRA_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)/release -j $(JOBS)
	scripts/install-vst3.sh $(BUILD)/release

test:
	scripts/setup.sh test
	cmake -S . -B $(BUILD)/test -DCMAKE_BUILD_TYPE=Release -DLUMETRA_STRICT_JUCE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/test -j $(JOBS)
	cd $(BUILD)/test && ctest --output-on-failure -j $(JOBS)

windows:
	JOBS=$(JOBS) scripts/windows-build.sh $(BUILD)/windows

test-windows:
	JOBS=$(JOBS) LUMETRA_LINUX_BUILD=$(BUILD)/test scripts/windows-build.sh --test $(BUILD)/windows

clean:
	rm -rf $(BUILD)
