#pragma once
// Gives the project's Modbus Output command its dialog (ModbusOutputEditor).

void RegisterModbusOutputDialog();
