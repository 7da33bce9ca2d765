#include "model/CNonPNPConfig.h"

IMPLEMENT_DYNAMIC(CNonPNPConfig, CObject)
