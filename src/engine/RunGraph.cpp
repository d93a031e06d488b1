#include "RunGraph.h"

#include "ZendalSeamRegistry.h"

RunGraph::~RunGraph() = default;

namespace {
RunGraphMaker gRunGraphMaker = nullptr;
}

namespace {

const ZendalSeamRegistry::Declaration kInstallRunGraphMakerSeam("InstallRunGraphMaker",
                                                                [] { return gRunGraphMaker != nullptr; });

} // namespace

void InstallRunGraphMaker(RunGraphMaker maker, std::source_location where) {
    gRunGraphMaker = maker;
    kInstallRunGraphMakerSeam.recordInstall(where);
}

RunGraphPtr MakeRunGraph(std::int32_t graphKind) {
    return gRunGraphMaker ? gRunGraphMaker(graphKind) : RunGraphPtr();
}
