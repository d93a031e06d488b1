#include "RunGraph.h"

RunGraph::~RunGraph() = default;

namespace {
RunGraphMaker gRunGraphMaker = nullptr;
}

void InstallRunGraphMaker(RunGraphMaker maker) {
    gRunGraphMaker = maker;
}

RunGraphPtr MakeRunGraph(std::int32_t graphKind) {
    return gRunGraphMaker ? gRunGraphMaker(graphKind) : RunGraphPtr();
}
