#pragma once

// Gives the project its map view: the map-view template (the project
// document in a map frame with a map view) and the map object link dialog;
// and gives the main frame its basemap tool bar.

class CMultiDocTemplate;

void RegisterMapView();
void UnregisterMapView();
// The template, made by RegisterMapView; null before.
CMultiDocTemplate* GetMapViewTemplate();
