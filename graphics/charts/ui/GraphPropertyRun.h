#pragma once
// The project's Graph Property command runs CGraphPropDlg through the hook
// this registers.

void RegisterGraphPropertyDialog();
