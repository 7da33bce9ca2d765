#pragma once
// The COM ports the devices of the open project use, as the laboratory
// servers need them: a new server does not take one, and the automatic
// start does not open one. The program registers where the ports come from
// at start-up; until then no port counts as used.

#include <functional>
#include <vector>

using ProjectPortsSource = std::function<std::vector<int>()>;

// An empty source unregisters.
void SetProjectPortsSource(ProjectPortsSource source);

// Port indexes (0 is COM1) of the open project's serial devices.
std::vector<int> GetProjectPorts();
bool IsProjectPort(int nPortIndex);
