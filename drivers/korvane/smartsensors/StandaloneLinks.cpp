#include "drivers/korvane/smartsensors/StandaloneLinks.h"

namespace {

NanoQLinkMaker g_nanoQMaker = nullptr;
KorvaneCDOMLinkMaker g_cdomMaker = nullptr;
HoistrelLinkMaker g_hoistrelMaker = nullptr;
QualSenseLinkMaker g_qualSenseMaker = nullptr;

template <class TLink>
std::unique_ptr<TLink> MakeWith(std::unique_ptr<TLink> (*maker)())
{
    return maker != nullptr ? maker() : nullptr;
}

} // namespace

void SetNanoQLinkMaker(NanoQLinkMaker maker) { g_nanoQMaker = maker; }
void SetKorvaneCDOMLinkMaker(KorvaneCDOMLinkMaker maker) { g_cdomMaker = maker; }
void SetHoistrelLinkMaker(HoistrelLinkMaker maker) { g_hoistrelMaker = maker; }
void SetQualSenseLinkMaker(QualSenseLinkMaker maker) { g_qualSenseMaker = maker; }

std::unique_ptr<CNanoQLink> MakeNanoQLink() { return MakeWith(g_nanoQMaker); }
std::unique_ptr<CKorvaneCDOMLink> MakeKorvaneCDOMLink() { return MakeWith(g_cdomMaker); }
std::unique_ptr<CHoistrelLink> MakeHoistrelLink() { return MakeWith(g_hoistrelMaker); }
std::unique_ptr<CQualSenseLink> MakeQualSenseLink() { return MakeWith(g_qualSenseMaker); }
