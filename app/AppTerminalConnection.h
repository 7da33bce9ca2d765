#pragma once
// Lets the terminal documents ask for their device's connection with the
// "Device Connection" dialog before a conversation.

void RegisterTerminalConnectionDialog();
