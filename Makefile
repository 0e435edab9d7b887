# Quick start: `make run` builds and starts the program, `make test` builds
# and runs every test.  Both install missing Debian packages first: the
# program's own for `make run`, those of the tests as well for `make test`.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: deps-build deps-test run test clean

deps-build:
	@scripts/install-deps packages-build.txt

deps-test:
	@scripts/install-deps packages-build.txt packages-test.txt

run: deps-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=OFF -DVEKTORIA_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$$(nproc) --target vektoria
	$(BUILD)/app/vektoria

test: deps-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DBUILD_TESTING=ON -DVEKTORIA_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$$(nproc)
	cd $(BUILD) && ctest --output-on-failure -j$$(nproc)

clean:
	rm -rf $(BUILD)
