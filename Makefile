# `make`       installs what is missing, builds the plug-in (Release) and installs Lumetra.vst3 into ~/.vst3.
# `make test`  installs what is missing, builds everything and runs every test; non-zero on any failure.
#              It ends with the three runs below, which can also be made alone:
# `make test-sanitizers`  every test again, built with clang's AddressSanitizer and UndefinedBehaviorSanitizer
#                         ($(BUILD)/asan; any report fails), leaks included.
# `make test-threads`     the thread tests built with ThreadSanitizer ($(BUILD)/tsan; any data race fails).
# `make test-fuzz`        the saved-state reader fuzzed for FUZZ_SECONDS in the sanitizer build, on a scratch
#                         copy of tests/fuzz/corpus; an input that takes longer than FUZZ_TIMEOUT seconds fails
#                         the run as a hang, and one allocation above FUZZ_MALLOC_LIMIT_MB megabytes fails it
#                         too. A long run by hand: `make test-fuzz FUZZ_RUNS=1000000` runs that many inputs
#                         instead of stopping after FUZZ_SECONDS.
# `make picture-references`  draws the editor's reference pictures (tests/editor/reference) anew with the
#                             JUCE in use, after an intended change of the look; review them before committing.
# `make windows`       cross-builds Lumetra.vst3 for 64-bit Windows with MinGW-w64 into $(BUILD)/windows.
# `make test-windows`  the same, then runs the Windows tests under Wine (the reference render comes from
#                      $(BUILD)/test when `make test` has configured it, else from a Linux build of its own).

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
FUZZ_TIMEOUT ?= 5
FUZZ_RUNS ?=
FUZZ_MALLOC_LIMIT_MB ?= 256
FUZZ_LIMIT = $(if $(FUZZ_RUNS),-runs=$(FUZZ_RUNS),-max_total_time=$(FUZZ_SECONDS))

# The sanitizer builds: clang, optimised lightly for readable reports, no benchmarks.
SANITIZER_CMAKE = -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
	"-DCMAKE_C_FLAGS_RELEASE=-O1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" \
	-DLUMETRA_STRICT_JUCE=ON -DLUMETRA_BUILD_BENCHMARKS=OFF
ASAN_CMAKE = $(SANITIZER_CMAKE) "-DLUMETRA_SANITIZERS=address;undefined" -DLUMETRA_FUZZING=ON $(CMAKE_FLAGS)
ASAN_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

.PHONY: all plugin test test-sanitizers test-threads test-fuzz picture-references windows test-windows clean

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
	$(MAKE) test-sanitizers test-threads test-fuzz

test-sanitizers:
	scripts/setup.sh test
	cmake -S . -B $(BUILD)/asan $(ASAN_CMAKE)
	cmake --build $(BUILD)/asan -j $(JOBS)
	cd $(BUILD)/asan && $(ASAN_ENV) ctest --output-on-failure -j $(JOBS)

test-threads:
	scripts/setup.sh test
	cmake -S . -B $(BUILD)/tsan $(SANITIZER_CMAKE) -DLUMETRA_SANITIZERS=thread $(CMAKE_FLAGS)
	cmake --build $(BUILD)/tsan -j $(JOBS) --target lumetra_thread_tests
	cd $(BUILD)/tsan && $(TSAN_ENV) ctest --output-on-failure -R '^ConcurrentHost\.'

test-fuzz:
	scripts/setup.sh test
	cmake -S . -B $(BUILD)/asan $(ASAN_CMAKE)
	cmake --build $(BUILD)/asan -j $(JOBS) --target lumetra_state_fuzzer
	rm -rf $(BUILD)/fuzz && mkdir -p $(BUILD)/fuzz/artifacts && cp -R tests/fuzz/corpus $(BUILD)/fuzz/corpus
	$(ASAN_ENV) $(BUILD)/asan/tests/fuzz/lumetra_state_fuzzer $(FUZZ_LIMIT) -max_len=4096 \
		-timeout=$(FUZZ_TIMEOUT) -malloc_limit_mb=$(FUZZ_MALLOC_LIMIT_MB) -dict=tests/fuzz/state.dict -print_final_stats=1 -artifact_prefix=$(BUILD)/fuzz/artifacts/ \
		$(BUILD)/fuzz/corpus
	@echo "state fuzzer: corpus of $$(ls $(BUILD)/fuzz/corpus | wc -l) inputs"

picture-references:
	scripts/setup.sh test
	cmake -S . -B $(BUILD)/test -DCMAKE_BUILD_TYPE=Release -DLUMETRA_STRICT_JUCE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/test -j $(JOBS) --target lumetra_picture_references

windows:
	JOBS=$(JOBS) scripts/windows-build.sh $(BUILD)/windows

test-windows:
	JOBS=$(JOBS) LUMETRA_LINUX_BUILD=$(BUILD)/test scripts/windows-build.sh --test $(BUILD)/windows

clean:
	rm -rf $(BUILD)
