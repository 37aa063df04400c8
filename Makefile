# The two commands of the project: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?= program settings manual key_decoder
SESSIONS   ?= 1000
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
RUN_DIR    := $(BUILD)/run

.PHONY: run test deps build build-asan unit asan bench proofread clean build-fuzz fuzz-short fuzz soak

deps:
	@./tools/ensure-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Starts the drill in a run folder that holds the two data files; files already there
# (settings a learner saved) are kept.
run: build
	@mkdir -p $(RUN_DIR)
	@for f in passdef passmanu.doc; do [ -e $(RUN_DIR)/$$f ] || cp data/$$f $(RUN_DIR)/$$f; done
	@cd $(RUN_DIR) && ../satzwandlerei

unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSATZ_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)

asan: build-asan
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

# The fuzz targets need clang and libFuzzer: a build folder of their own.
build-fuzz: deps
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS)

# A short, repeatable run of each fuzz target (part of `make test`).
fuzz-short: build-fuzz
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure

# Each fuzz target for FUZZ_SECONDS seconds; crashes land in $(FUZZ_BUILD)/crashes.
fuzz: build-fuzz
	@fuzz/run.sh long $(FUZZ_BUILD) $(FUZZ_SECONDS) "$(FUZZ_TARGETS)"

# SESSIONS scripted sessions with random keys and settings under AddressSanitizer.
soak: build-asan
	@$(ASAN_BUILD)/tests/soak $(SESSIONS)

test: unit asan fuzz-short

bench: build
	@cmake --build $(BUILD) --target bench_all

proofread: build
	@$(BUILD)/proofread

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
