# `make`       installs what is missing, builds the plug-in (Release) and installs Lumetra.vst3 into ~/.vst3.
# `make test`  installs what is missing, builds everything and runs every test; non-zero on any failure.

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all plugin test clean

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

clean:
	rm -rf $(BUILD)
