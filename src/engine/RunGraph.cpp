#include "RunGraph.h"

RunGraph::~RunGraph() = default;
