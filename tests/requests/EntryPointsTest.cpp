#include "workspace/WorkspaceFixture.h"
