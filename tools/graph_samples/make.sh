#!/bin/sh
# Draws the sample bitmap of every graph style (Graph Selection's pictures)
# with the program's own renderers and writes them to res/graphs/. Run from
# the source folder after building the test programs: tools/graph_samples/make.sh [build folder]
set -e
build=${1:-build/debug}
mkdir -p res/graphs
QDV_GRAPH_SAMPLES="$(pwd)/res/graphs" QDV_DISPLAY=headless "$build/test_shell_app" --gtest_filter='GraphSamplesTest.EveryStyleDrawsItsSample'
