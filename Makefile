# The two commands of a fresh machine: `make run` and `make test`.
.PHONY: deps build run run-sim package test test-ci test-package test-asan test-fuzz test-win32 win32 scenarios clean

JOBS ?= 2
FUZZ_SECONDS ?= 60
FUZZERS := fuzz_movie_request fuzz_flash_call fuzz_config_file

deps:
	@scripts/install-deps

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

# The program on the demo movie. Without a display it says so and shows how
# to run it on a virtual one.
run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "ztk: no display; run it on a virtual one: xvfb-run -a -s '-screen 0 1920x1080x24' build/default/ztk-desktop/ztk"; \
	else \
	  build/default/ztk-desktop/ztk; \
	fi

# The shell on the simulated desktop: a first start, a save and the close
# handshake, as a transcript.
run-sim: deps
	cmake --preset sim >/dev/null
	cmake --build --preset sim -j $(JOBS) --target ztk-sim
	build/sim/entry/sim/ztk-sim tests/scenarios/example.scn

# The Debian package of the program: build/default/package/ztk_VERSION_ARCH.deb.
package: build
	rm -rf build/default/package
	cpack --preset default
	@ls -l build/default/package/*.deb

test: deps test-ci test-package test-asan test-fuzz test-win32

test-ci:
	cmake --preset ci >/dev/null
	cmake --build --preset ci -j $(JOBS)
	ctest --preset ci -j $(JOBS)

# The package of the ci build, installed on this machine, its first start
# checked, and purged again (tests/e2e/package).
test-package:
	rm -rf build/ci/package
	cpack --preset ci >/dev/null
	tests/e2e/package build/ci/package/*.deb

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

# The Windows program ztk.exe, its folder zipped (build/win32/ztk-VERSION-win32.zip),
# and ztk-sim, for 32-bit Windows, built with MinGW-w64.
win32: deps
	scripts/build-win32-deps
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 -j $(JOBS)

# Every scenario through the Windows build under Wine, byte for byte, the
# Windows file system's own test, the display device's and speech's, the
# runtime registry's with the Flash stand-in, the command line's, and the
# Windows program's GUI on virtual desktops with the stand-ins.
test-win32: win32
	tests/win32/run-scenarios build/win32/entry/sim/ztk-sim.exe build/win32/wine-template
	tests/win32/run-file-system-test build/win32/tests/win32/ztk-win32-file-system-test.exe build/win32/wine-template
	tests/win32/run-media-tests build/win32/tests/win32/ztk-win32-display-device-test.exe \
	  build/win32/tests/win32/ztk-win32-speech-test.exe build/win32/tests/win32/voice_standin/voice_standin.dll \
	  build/win32/wine-template
	tests/win32/run-registry-test build/win32
	tests/win32/run-command-line-test build/win32/tests/win32/ztk-win32-command-line-test.exe build/win32/wine-template
	tests/win32/run-gui-tests build/win32

scenarios:
	scripts/update-scenarios

clean:
	rm -rf build
