# The two commands of a fresh machine: `make run` and `make test`.
.PHONY: deps build run test test-ci test-asan scenarios clean

JOBS ?= 2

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

test: deps test-ci test-asan

test-ci:
	cmake --preset ci >/dev/null
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)

test-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

scenarios:
	scripts/update-scenarios

clean:
	rm -rf build
