#pragma once
// Small pieces that the project records of the parameter sources share.

#include "core/RecordSerialize.h"
#include "platform/afx/AfxTypes.h"

// The sample queue each parameter gets when a source is loaded: a day of
// minute samples and one more.
constexpr int kParmLogQueueCapacity = 1441;
