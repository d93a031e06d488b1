#include "DemoStageLcg.h"

int DemoStageLcg::next() {
    m_state = m_state * 1103515245u + 12345u;
    // The low bits of an LCG repeat quickly; take the better-mixed upper half.
    return static_cast<int>((m_state >> 16) & kMaximum);
}
