#include "setup/newdev/NewDevWizCatalog.h"

#include <array>

namespace {

constexpr std::array kKorvane{
    NewDevWizDevice{0x10081, 62919, 283, 1, 0},
    NewDevWizDevice{0x10083, 62895, 348, 1, 0},
    NewDevWizDevice{0x10084, 62926, 658, 1, 0},
};
constexpr std::array kGeneric{NewDevWizDevice{0x10703, 62915, 470, 0, 0}};
constexpr std::array kHydrolab{
    NewDevWizDevice{0x10500, 62840, 290, 0, 0},
    NewDevWizDevice{0x10501, 62841, 291, 0, 0},
};
constexpr std::array kInSitu{NewDevWizDevice{0x10800, 62870, 328, 0, 0}};
constexpr std::array kIsco{
    NewDevWizDevice{0x10100, 62883, 344, 0, 0},
    NewDevWizDevice{0x10101, 62882, 343, 0, 0},
};
constexpr std::array kOtt{
    NewDevWizDevice{0x10181, 62804, 308, 0, 0}, NewDevWizDevice{0x10180, 62806, 306, 0, 0},
    NewDevWizDevice{0x10182, 62807, 305, 0, 0}, NewDevWizDevice{0x10184, 62808, 307, 0, 0},
    NewDevWizDevice{0x10185, 62805, 304, 0, 0}, NewDevWizDevice{0x10183, 62809, 303, 0, 0},
};
constexpr std::array kPanametrics{NewDevWizDevice{0x10680, 62855, 311, 0, 0}};
constexpr std::array kRaymarine{NewDevWizDevice{0x10580, 62864, 316, 0, 0}};
constexpr std::array kSontek{
    NewDevWizDevice{0x10480, 62842, 293, 0, 0},
    NewDevWizDevice{0x10483, 62843, 292, 0, 0},
    NewDevWizDevice{0x10484, 62917, 481, 0, 0},
};
constexpr std::array kVaisala{
    NewDevWizDevice{0x10200, 62846, 296, 0, 0},
    NewDevWizDevice{0x10201, 62967, 714, 0, 0},
};
constexpr std::array kYsi{
    NewDevWizDevice{0x10280, 62848, 298, 0, 0},
    NewDevWizDevice{0x10281, 62847, 297, 1, 0},
};
constexpr std::array kZaps{NewDevWizDevice{0x10780, 62862, 318, 0, 0}};
constexpr std::array kSentex{NewDevWizDevice{0x10600, 62887, 346, 0, 0}};
constexpr std::array kInficon{NewDevWizDevice{0x10880, 62989, 760, 0, 0}};

const std::array kMakers{
    NewDevWizMfg{62853, kKorvane},  NewDevWizMfg{62860, kGeneric},     NewDevWizMfg{62852, kHydrolab},
    NewDevWizMfg{62869, kInSitu},   NewDevWizMfg{62881, kIsco},        NewDevWizMfg{62854, kOtt},
    NewDevWizMfg{62856, kPanametrics}, NewDevWizMfg{62863, kRaymarine}, NewDevWizMfg{62851, kSontek},
    NewDevWizMfg{62850, kVaisala},  NewDevWizMfg{62849, kYsi},         NewDevWizMfg{62861, kZaps},
    NewDevWizMfg{62888, kSentex},   NewDevWizMfg{62990, kInficon},
};

} // namespace

std::span<const NewDevWizMfg> NewDevWizCatalog()
{
    return kMakers;
}
