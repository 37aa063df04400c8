# The two commands of the project: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
RUN_DIR    := $(BUILD)/run

.PHONY: run test deps build build-asan unit asan bench proofread clean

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

test: unit asan

bench: build
	@cmake --build $(BUILD) --target bench_all

proofread: build
	@$(BUILD)/proofread

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
