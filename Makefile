# Two commands set everything up: `make run` and `make test`.
BUILD_ROOT ?= build
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: run test deps bench-deps release asan tsan bench fuzz soak clean format

deps:
	./scripts/install-deps

# What the benchmarks compare against (Pillow, ImageMagick, ffmpeg, gifsicle) and perf, which
# shows where their time goes; not needed by the tests.
bench-deps:
	./scripts/install-deps --bench

$(BUILD_ROOT)/release/build.ninja: | deps
	cmake -S . -B $(BUILD_ROOT)/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLARET_TESTS=OFF

release: deps $(BUILD_ROOT)/release/build.ninja
	cmake --build $(BUILD_ROOT)/release -j $(JOBS)

run: release
	./$(BUILD_ROOT)/release/quillaret

$(BUILD_ROOT)/asan/build.ninja: | deps
	cmake -S . -B $(BUILD_ROOT)/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLARET_SANITIZE=ON \
	      -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"

asan: deps $(BUILD_ROOT)/asan/build.ninja
	cmake --build $(BUILD_ROOT)/asan -j $(JOBS)

test: asan
	cd $(BUILD_ROOT)/asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The GIF and transition tests built with ThreadSanitizer in a build folder of their own (the
# export reduces and encodes frames on worker threads); make test runs the threaded part only.
TSAN_TESTS = test_app_gif test_app_transitions test_app
$(BUILD_ROOT)/tsan/build.ninja: | deps
	cmake -S . -B $(BUILD_ROOT)/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLARET_SANITIZE_THREAD=ON \
	      -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"

tsan: deps $(BUILD_ROOT)/tsan/build.ninja
	cmake --build $(BUILD_ROOT)/tsan -j $(JOBS) --target $(TSAN_TESTS)
	cd $(BUILD_ROOT)/tsan/tests && export QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1 && \
	    ./test_app_gif && ./test_app_transitions && ./test_app --gtest_filter='Gif*'

# Fuzzing: every target (or those named in FUZZ_TARGETS) for FUZZ_SECONDS each, built with
# clang and libFuzzer in a build folder of its own. See tests/fuzz/README.md.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
$(BUILD_ROOT)/fuzz/build.ninja: | deps
	cmake -S . -B $(BUILD_ROOT)/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	      -DQUILLARET_TESTS=OFF -DQUILLARET_FUZZ=ON

fuzz: deps $(BUILD_ROOT)/fuzz/build.ninja
	cmake --build $(BUILD_ROOT)/fuzz -j $(JOBS)
	./scripts/run-fuzz $(BUILD_ROOT)/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Random user sessions on the main window (ASan build): SEEDS sessions of STEPS steps from
# FIRST_SEED over SOAK_JOBS processes; SEED=n replays the one session; WITHOUT="undo all,
# save" leaves those kinds of step out; START=sample starts from the sample animation.
SEEDS ?= 200
STEPS ?= 300
FIRST_SEED ?= 1
SOAK_JOBS ?= 4
SEED ?=
WITHOUT ?=
START ?=
soak: deps $(BUILD_ROOT)/asan/build.ninja
	cmake --build $(BUILD_ROOT)/asan -j $(JOBS) --target test_e2e_sessions
	QUILLARET_SOAK_WITHOUT="$(WITHOUT)" QUILLARET_SOAK_START="$(START)" ./scripts/run-soak $(BUILD_ROOT)/asan $(SEEDS) $(STEPS) $(FIRST_SEED) $(SOAK_JOBS) $(SEED)

# Every comparison of the benchmarks in one run, each printing its ratios; the run goes on
# after one fails, so that all figures are shown, and fails at the end. The limits and the
# comparisons with Pillow and ffmpeg run quietly and again under BENCH_LOAD busy processes
# (one a processor unless set; 0 for none), whose figures are shown beside the quiet ones.
BENCH_BIN = $(BUILD_ROOT)/bench/bench
BENCH_LOAD ?= $(shell nproc)
bench: bench-deps
	cmake -S . -B $(BUILD_ROOT)/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLARET_TESTS=OFF -DQUILLARET_BENCH=ON
	cmake --build $(BUILD_ROOT)/bench -j $(JOBS)
	status=0; \
	BENCH_LOAD=$(BENCH_LOAD) ./$(BENCH_BIN)/limits/limits || status=1; \
	BENCH_LOAD=$(BENCH_LOAD) ./$(BENCH_BIN)/real-content/real-content || status=1; \
	./$(BENCH_BIN)/image-editor/image-editor || status=1; \
	./bench/export_compare.py $(BENCH_BIN)/gif-export || status=1; \
	./$(BENCH_BIN)/bench_OpenSave || status=1; \
	./bench/idle $(BUILD_ROOT)/bench/quillaret || status=1; \
	exit $$status

format:
	find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format-14 -i

clean:
	rm -rf $(BUILD_ROOT)
