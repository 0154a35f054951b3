# The two commands of a fresh machine: `make run` and `make test`.
.PHONY: deps build run test test-ci test-asan test-fuzz scenarios clean

JOBS ?= 2
FUZZ_SECONDS ?= 60
FUZZERS := fuzz_movie_request fuzz_flash_call fuzz_config_file

deps:
	@scripts/install-deps

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

# Until the desktop backend is in, the shell runs on the simulated desktop:
# the example scenario shows a first start, a save and the close handshake.
run: build
	@echo "ztk: running on the simulated desktop (tests/scenarios/example.scn)"
	build/default/platform/sim/ztk-sim tests/scenarios/example.scn

test: deps test-ci test-asan test-fuzz

test-ci:
	cmake --preset ci >/dev/null
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)

test-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# Each fuzzer runs for a bounded time from its seeds; what it finds stops the
# run with the crashing input in build/fuzz/.
test-fuzz:
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DZTK_FUZZ=ON -DZTK_TESTS=OFF >/dev/null
	cmake --build build/fuzz -j $(JOBS)
	@for f in $(FUZZERS); do \
	  seeds=tests/fuzz/corpus/$${f#fuzz_}; found=build/fuzz/corpus/$${f#fuzz_}; \
	  mkdir -p $$found; \
	  echo "fuzzing $$f for $(FUZZ_SECONDS) s"; \
	  (cd build/fuzz && ./tests/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	     ../../$$found ../../$$seeds 2>&1 | tail -n 12) || exit 1; \
	done

scenarios:
	scripts/update-scenarios

clean:
	rm -rf build
