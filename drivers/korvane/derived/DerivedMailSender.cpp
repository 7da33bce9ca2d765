#include "drivers/korvane/derived/DerivedMailSender.h"

#include <utility>

namespace {

DerivedMailSender& Registered()
{
    static DerivedMailSender sender;
    return sender;
}

} // namespace

const DerivedMailSender& GetDerivedMailSender()
{
    return Registered();
}

void SetDerivedMailSender(DerivedMailSender sender)
{
    Registered() = std::move(sender);
}
