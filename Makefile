# Every set-up step lives here or in scripts/, so a fresh Debian 12 machine
# needs nothing but these targets.
JOBS ?= $(shell nproc)
# ccache (when the build finds it) keys sources by their path below the
# checkout, so every clone of the project shares one cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
BUILD_RELEASE ?= build-release
BUILD_TEST ?= build
BUILD_ASAN ?= build-asan
BUILD_TSAN ?= build-tsan

.PHONY: all deps install test check-includes test-plain test-asan test-tsan bench fuzz artwork-sheet clean

all: install

deps:
	./scripts/install-deps.sh

install: deps
	cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release -DSKARN_TESTS=OFF -DSKARN_BENCHMARKS=OFF
	cmake --build $(BUILD_RELEASE) -j$(JOBS)
	cmake --install $(BUILD_RELEASE) --prefix "$(HOME)"

test: deps check-includes test-plain test-asan test-tsan

# Fails on an include across a forbidden layer direction, naming it.
check-includes:
	./scripts/check-includes.sh

test-plain:
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Release -DSKARN_WERROR=ON
	cmake --build $(BUILD_TEST) -j$(JOBS)
	cd $(BUILD_TEST) && ctest --output-on-failure -j$(JOBS)

test-asan:
	cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKARN_WERROR=ON -DSKARN_SANITIZE=ON -DSKARN_BENCHMARKS=OFF
	cmake --build $(BUILD_ASAN) -j$(JOBS)
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)

# The tests that run the editor, the host and the audio side on several
# threads, under ThreadSanitizer.
TSAN_TESTS ?= editor_editor_threads_test stress_thread_stress_test stress_preset_name_race_test \
	iplug_instance_mutex_contention_test iplug_instance_mutex_priority_test
empty :=
space := $(empty) $(empty)
test-tsan:
	cmake -S . -B $(BUILD_TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKARN_WERROR=ON -DSKARN_SANITIZE=thread -DSKARN_BENCHMARKS=OFF
	cmake --build $(BUILD_TSAN) -j$(JOBS) --target $(addprefix test_,$(TSAN_TESTS))
	cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j$(JOBS) \
		-R '^($(subst $(space),|,$(strip $(TSAN_TESTS))))$$'

# Every benchmark in Release; the results go to $(BUILD_BENCH)/bench-results
# as JSON and each figure is checked against bench/budgets. Not part of test.
# The benchmarks that load the module or open the editor build on the test
# hosts, so the tests are configured (only the benchmarks are built); those
# that need a display start an Xvfb of their own.
BUILD_BENCH ?= build-bench
BENCH_REPETITIONS ?= 5
bench: deps
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DSKARN_TESTS=ON -DSKARN_BENCHMARKS=ON
	cmake --build $(BUILD_BENCH) -j$(JOBS) --target skarn_benchmarks
	cmake -DBUILD_DIR=$(abspath $(BUILD_BENCH)) -DBUDGETS=$(CURDIR)/bench/budgets \
		-DREPETITIONS=$(BENCH_REPETITIONS) -P bench/RunBenchmarks.cmake

# Review sheets of the artwork: $(BUILD_TEST)/artwork-sheet.png and artwork-tabs.png,
# and the editor itself: editor-plugin-tab.png, editor-scope-tab.png, editor-about-tab.png.
artwork-sheet: deps
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Release -DSKARN_WERROR=ON
	cmake --build $(BUILD_TEST) -j$(JOBS) --target artwork-sheet

# Runs each fuzz target for FUZZ_SECONDS on a copy of its seed corpus
# (tests/fuzz/<name>_fuzzer.cpp with tests/fuzz/corpus/<name>/).
FUZZ_TARGETS ?= curve_text wav_file program_file vst3_state vst2_chunks
FUZZ_SECONDS ?= 600
BUILD_FUZZ ?= build-fuzz
fuzz: deps
	cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSKARN_FUZZ=ON
	cmake --build $(BUILD_FUZZ) -j$(JOBS) --target $(addsuffix _fuzzer,$(FUZZ_TARGETS))
	for t in $(FUZZ_TARGETS); do \
		mkdir -p $(BUILD_FUZZ)/corpus/$$t && cp -n tests/fuzz/corpus/$$t/* $(BUILD_FUZZ)/corpus/$$t/ ; \
		UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
		$(BUILD_FUZZ)/tests/fuzz/$${t}_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
			$(BUILD_FUZZ)/corpus/$$t || exit 1; \
	done

clean:
	rm -rf $(BUILD_RELEASE) $(BUILD_TEST) $(BUILD_ASAN) $(BUILD_TSAN) $(BUILD_FUZZ) $(BUILD_BENCH)
