#include "modbusserver/ui/ServerPortGuard.h"

#include <algorithm>
#include <utility>

namespace {

ProjectPortsSource& Source()
{
    static ProjectPortsSource source;
    return source;
}

} // namespace

void SetProjectPortsSource(ProjectPortsSource source)
{
    Source() = std::move(source);
}

std::vector<int> GetProjectPorts()
{
    return Source() ? Source()() : std::vector<int>();
}

bool IsProjectPort(int nPortIndex)
{
    const std::vector<int> ports = GetProjectPorts();
    return std::find(ports.begin(), ports.end(), nPortIndex) != ports.end();
}
