/*
 * Installs the test environment on construction and reinstates the previous one afterwards.
 */
#include "FrameDoubles.h"

TestEnvironment::TestEnvironment() : m_previous(ProgramEnvironment::Install(this)) {}

TestEnvironment::~TestEnvironment() {
    ProgramEnvironment::Install(m_previous);
}
