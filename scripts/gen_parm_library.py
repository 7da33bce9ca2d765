#!/usr/bin/env python3
"""Writes the shipped parameter and unit library (resources/System/_parm.yid,
_parm.nid, _parm.cfg and _parm.isc) from the tables below.

The group index of a parameter is its position in the library, and the
drivers, formulas, built-in sensor tables and servers of the program refer
to parameters by group index and unit index. The tables therefore place each
quantity at the index the program uses, with its units in the order the
program expects (for example level unit 1 is feet and unit 4 inches,
velocity unit 3 feet per second, barometric pressure unit 3 mmHg). Indexes
the program does not use are kept as "Parameter n" placeholders so that the
numbering holds; they are offered in no picker.

Run from the repository root:  python3 scripts/gen_parm_library.py
"""

import os
import sys

# --------------------------------------------------------------------------
# Units. Each unit: long name, short name, decimals, and the linear
# conversion into the layout's base unit (unit 0): base = offset + scale * v.

class Unit:
    def __init__(self, name, short, prec, offset=0.0, scale=1.0):
        self.name = name
        self.short = short
        self.prec = prec
        self.offset = offset
        self.scale = scale


def U(name, short=None, prec=2, offset=0.0, scale=1.0):
    return Unit(name, short if short is not None else name, prec, offset, scale)


FT = 0.3048
IN = 0.0254
GAL = 3.785411784e-3           # US gallon in cubic metres
FT3 = FT ** 3                  # cubic foot in cubic metres
PSI_KPA = 6.894757293168361    # kPa per psi
MMHG_HPA = 1.33322387415       # hPa per conventional millimetre of mercury
INHG_HPA = 25.4 * MMHG_HPA     # hPa per conventional inch of mercury
MH2O_KPA = 9.80665             # kPa per conventional metre of water

# name: (units, base minimum, base maximum)
LAYOUTS = {
    'none': ([U('', '', 2)], 0, 0),
    'none-two': ([U('', '', 2), U('', '', 2)], 0, 0),
    'count': ([U('#', '#', 0)], 0, 65535),
    'temperature': ([U('\u00b0C', 'C', 2),
                     U('\u00b0F', 'F', 2, -32.0 * 5.0 / 9.0, 5.0 / 9.0),
                     U('K', 'K', 2, -273.15, 1.0)], -50, 100),
    'conductivity': ([U('mS/cm', 'mS/cm', 3),
                      U('\u00b5S/cm', 'uS/cm', 1, 0.0, 0.001)], 0, 200),
    'resistivity': ([U('kOhm-cm', 'kOhm-cm', 3),
                     U('Ohm-cm', 'Ohm-cm', 1, 0.0, 0.001),
                     U('MOhm-cm', 'MOhm-cm', 4, 0.0, 1000.0)], 0, 1000),
    'tds': ([U('g/L', 'g/L', 3), U('mg/L', 'mg/L', 1, 0.0, 0.001)], 0, 100),
    'salinity': ([U('ppt', 'ppt', 2)], 0, 70),
    'percent': ([U('%', '%', 1)], 0, 500),
    'mg/L': ([U('mg/L', 'mg/L', 2)], 0, 50),
    'pressure': ([U('psi', 'psi', 3),
                  U('kPa', 'kPa', 3, 0.0, 1.0 / PSI_KPA),
                  U('bar', 'bar', 4, 0.0, 100.0 / PSI_KPA),
                  U('mbar', 'mbar', 1, 0.0, 0.1 / PSI_KPA),
                  U('inHg', 'inHg', 3, 0.0, INHG_HPA / 10.0 / PSI_KPA),
                  U('mmHg', 'mmHg', 1, 0.0, MMHG_HPA / 10.0 / PSI_KPA),
                  U('ftH2O', 'ftH2O', 3, 0.0, FT * MH2O_KPA / PSI_KPA),
                  U('mH2O', 'mH2O', 3, 0.0, MH2O_KPA / PSI_KPA)], 0, 300),
    'length': ([U('m', 'm', 3),
                U('ft', 'ft', 3, 0.0, FT),
                U('cm', 'cm', 1, 0.0, 0.01),
                U('mm', 'mm', 0, 0.0, 0.001),
                U('in', 'in', 2, 0.0, IN)], -100, 1000),
    'flow': ([U('ft\u00b3/s', 'cfs', 3),
              U('ft\u00b3/min', 'cfm', 2, 0.0, 1.0 / 60.0),
              U('ft\u00b3/h', 'cfh', 1, 0.0, 1.0 / 3600.0),
              U('ft\u00b3/d', 'cfd', 0, 0.0, 1.0 / 86400.0),
              U('m\u00b3/s', 'cms', 4, 0.0, 1.0 / FT3),
              U('m\u00b3/min', 'm3/min', 3, 0.0, 1.0 / FT3 / 60.0),
              U('m\u00b3/h', 'm3/h', 2, 0.0, 1.0 / FT3 / 3600.0),
              U('MGD', 'MGD', 4, 0.0, 1.0e6 * GAL / FT3 / 86400.0),
              U('gal/s', 'gal/s', 3, 0.0, GAL / FT3),
              U('gal/min', 'gpm', 2, 0.0, GAL / FT3 / 60.0),
              U('gal/h', 'gph', 1, 0.0, GAL / FT3 / 3600.0),
              U('gal/d', 'gpd', 0, 0.0, GAL / FT3 / 86400.0),
              U('L/s', 'L/s', 3, 0.0, 0.001 / FT3),
              U('ML/d', 'ML/d', 4, 0.0, 1000.0 / FT3 / 86400.0),
              U('CFM', 'CFM', 2, 0.0, 1.0 / 60.0)], 0, 100000),
    'total': ([U('ft\u00b3', 'ft3', 1),
               U('m\u00b3', 'm3', 2, 0.0, 1.0 / FT3),
               U('Mgal', 'Mgal', 4, 0.0, 1.0e6 * GAL / FT3),
               U('gal', 'gal', 0, 0.0, GAL / FT3),
               U('L', 'L', 0, 0.0, 0.001 / FT3),
               U('ML', 'ML', 4, 0.0, 1000.0 / FT3)], 0, 1.0e9),
    'volume': ([U('m\u00b3', 'm3', 2),
                U('ft\u00b3', 'ft3', 1, 0.0, FT3),
                U('gal', 'gal', 0, 0.0, GAL),
                U('L', 'L', 0, 0.0, 0.001),
                U('acre-ft', 'acre-ft', 4, 0.0, 1233.48183754752)], 0, 1.0e9),
    'velocity': ([U('m/s', 'm/s', 3),
                  U('cm/s', 'cm/s', 1, 0.0, 0.01),
                  U('mm/s', 'mm/s', 0, 0.0, 0.001),
                  U('ft/s', 'ft/s', 3, 0.0, FT),
                  U('in/s', 'in/s', 2, 0.0, IN)], -20, 20),
    'speed': ([U('m/s', 'm/s', 1),
               U('km/h', 'km/h', 1, 0.0, 1000.0 / 3600.0),
               U('mph', 'mph', 1, 0.0, 1609.344 / 3600.0),
               U('knot', 'kn', 1, 0.0, 1852.0 / 3600.0)], 0, 100),
    'rain': ([U('mm', 'mm', 1),
              U('cm', 'cm', 2, 0.0, 10.0),
              U('in', 'in', 2, 0.0, 25.4)], 0, 1000),
    'rainrate': ([U('mm/h', 'mm/h', 1),
                  U('cm/h', 'cm/h', 2, 0.0, 10.0),
                  U('in/h', 'in/h', 2, 0.0, 25.4)], 0, 1000),
    'barometric': ([U('inHg', 'inHg', 2),
                    U('hPa', 'hPa', 1, 0.0, 1.0 / INHG_HPA),
                    U('mbar', 'mbar', 1, 0.0, 1.0 / INHG_HPA),
                    U('mmHg', 'mmHg', 1, 0.0, MMHG_HPA / INHG_HPA),
                    U('kPa', 'kPa', 2, 0.0, 10.0 / INHG_HPA)], 15, 35),
    'gaspressure': ([U('mmHg', 'mmHg', 1),
                     U('inHg', 'inHg', 2, 0.0, INHG_HPA / MMHG_HPA),
                     U('hPa', 'hPa', 1, 0.0, 1.0 / MMHG_HPA),
                     U('mbar', 'mbar', 1, 0.0, 1.0 / MMHG_HPA),
                     U('kPa', 'kPa', 2, 0.0, 10.0 / MMHG_HPA),
                     U('psi', 'psi', 3, 0.0, PSI_KPA * 10.0 / MMHG_HPA)], 0, 2000),
    'degrees': ([U('deg', 'deg', 1)], 0, 360),
    'angle': ([U('deg', 'deg', 1)], -180, 180),
    'latitude': ([U('deg', 'deg', 6)], -90, 90),
    'longitude': ([U('deg', 'deg', 6)], -180, 180),
    'volt': ([U('V', 'V', 2)], 0, 30),
    'millivolt': ([U('mV', 'mV', 1)], -2500, 2500),
    'milliamp': ([U('mA', 'mA', 3)], 0, 25),
    'pH': ([U('pH', 'pH', 2)], 0, 14),
    'ion': ([U('mg/L', 'mg/L', 2)], 0, 1000),
    'turbidity': ([U('NTU', 'NTU', 1)], 0, 4000),
    'chlorophyll': ([U('\u00b5g/L', 'ug/L', 1), U('RFU', 'RFU', 1)], 0, 500),
    'solar': ([U('W/m\u00b2', 'W/m2', 0)], 0, 2000),
    'par': ([U('\u00b5mol/m\u00b2/s', 'umol/m2/s', 0)], 0, 3000),
    'seconds': ([U('s', 's', 0)], 0, 86400),
    # A temperature group named after the library was first numbered: its
    # other units follow as late units (LATE_UNITS).
    'temperature-first': ([U('\u00b0C', 'C', 2)], -50, 100),
    'period': ([U('s', 's', 1)], 0, 60),
    'waveheight': ([U('m', 'm', 2), U('ft', 'ft', 2, 0.0, FT)], 0, 30),
    'soilec': ([U('S/m', 'S/m', 3),
                U('mS/cm', 'mS/cm', 3, 0.0, 0.1),
                U('dS/m', 'dS/m', 3, 0.0, 0.1)], 0, 10),
    'dielectric': ([U('', '', 2)], 0, 100),
    'hail': ([U('hits/cm\u00b2', 'hits/cm2', 1),
              U('hits/in\u00b2', 'hits/in2', 1, 0.0, 1.0 / 6.4516)], 0, 1000),
    'hailrate': ([U('hits/cm\u00b2h', 'hits/cm2h', 1),
                  U('hits/in\u00b2h', 'hits/in2h', 1, 0.0, 1.0 / 6.4516)], 0, 1000),
    'analyte': ([U('ppm', 'ppm', 3),
                 U('ppb', 'ppb', 2, 0.0, 0.001),
                 U('ppt', 'ppt', 1, 0.0, 1.0e-6)], 0, 1.0e6),
    'date': ([U('DDMMYY', 'DDMMYY', 0), U('MMDDYY', 'MMDDYY', 0),
              U('YYMMDD', 'YYMMDD', 0), U('YYYY', 'YYYY', 0)], 0, 0),
    'time': ([U('HHMMSS', 'HHMMSS', 0), U('s', 's', 0), U('min', 'min', 0),
              U('h', 'h', 0), U('HHMM', 'HHMM', 0)], 0, 0),
}

# Parameter types (stored and exported, interpreted by nobody).
T_NONE, T_WATER, T_WEATHER, T_HYDRO, T_TIME, T_STATUS, T_CHANNEL, T_DERIVED, T_LAB = range(9)

# Attribute bits: 0x1 coefficients follow (set by the writer when the layout
# has conversions), 0x2 calibratable by default.
CAL = 0x2

# --------------------------------------------------------------------------
# Groups: index -> (long name, short name, layout, parameter type, attributes)

GROUPS = {}


def G(index, name, short, layout, ptype, attrib=0):
    if index in GROUPS:
        sys.exit('group %d defined twice' % index)
    if layout not in LAYOUTS:
        sys.exit('group %d: unknown layout %s' % (index, layout))
    GROUPS[index] = (name, short, layout, ptype, attrib)


def numbered(name, n):
    return name if n == 1 else '%s #%d' % (name, n)


def family(indexes, name, short, layout, ptype, attrib=0, first=1):
    for n, index in enumerate(indexes, start=first):
        G(index, numbered(name, n), numbered(short, n), layout, ptype, attrib)


G(0, '_None', '_None', 'none', T_NONE)
G(1, 'Date Time', 'DateTime', 'date', T_TIME)
G(2, 'Time', 'Time', 'time', T_TIME)
family([3, 151, 152, 153, 154], 'Water Temperature', 'Temp', 'temperature', T_WATER, CAL)
family([4, 159, 175, 177], 'Specific Conductance', 'SpCond', 'conductivity', T_WATER, CAL)
family([5, 160, 176, 178], 'Conductivity', 'Cond', 'conductivity', T_WATER, CAL)
G(6, 'Resistivity', 'Resist', 'resistivity', T_WATER)
G(7, 'Total Dissolved Solids', 'TDS', 'tds', T_WATER)
G(8, 'Salinity', 'Sal', 'salinity', T_WATER)
family([9, 183, 184, 185], 'Dissolved Oxygen Saturation', 'DO%', 'percent', T_WATER, CAL)
family([10, 186, 187, 188], 'Dissolved Oxygen', 'DO', 'mg/L', T_WATER, CAL)
G(14, 'Pressure', 'Press', 'pressure', T_HYDRO, CAL)
G(15, 'Depth', 'Depth', 'length', T_HYDRO, CAL)
family([16, 155], 'Flow', 'Flow', 'flow', T_HYDRO)
G(179, 'Flow #3', 'Flow #3', 'flow', T_HYDRO)
G(18, 'pH', 'pH', 'pH', T_WATER, CAL)
G(19, 'pH mV', 'pHmV', 'millivolt', T_WATER)
family([20, 180, 181, 182], 'ORP', 'ORP', 'millivolt', T_WATER, CAL)
G(21, 'Ammonium', 'NH4+', 'ion', T_WATER, CAL)
G(22, 'Ammonium mV', 'NH4+mV', 'millivolt', T_WATER)
G(23, 'Ammonia', 'NH3', 'ion', T_WATER)
G(24, 'Nitrate', 'NO3-', 'ion', T_WATER, CAL)
G(25, 'Nitrate mV', 'NO3-mV', 'millivolt', T_WATER)
G(26, 'Chloride', 'Cl-', 'ion', T_WATER, CAL)
G(27, 'Chloride mV', 'Cl-mV', 'millivolt', T_WATER)
family([28, 118, 161, 162, 163], 'Turbidity', 'Turb', 'turbidity', T_WATER, CAL)
family([29, 547], 'Chlorophyll', 'Chl', 'chlorophyll', T_WATER, CAL)
G(35, 'Battery Voltage', 'Batt', 'volt', T_STATUS)
G(36, 'Date', 'Date', 'date', T_TIME)
family([37, 540, 736, 737], 'Total Dissolved Gas Pressure', 'TDG', 'gaspressure', T_WATER, CAL)
family([38, 189, 190, 191, 1117, 1118], 'Air Temperature', 'AirTemp', 'temperature', T_WEATHER, CAL)
family([39, 413, 414, 415, 462, 463, 464, 465], 'Soil Temperature', 'SoilTemp', 'temperature', T_WEATHER)
family([40, 1119, 1120], 'Relative Humidity', 'RH', 'percent', T_WEATHER, CAL)
family([41, 1088], 'Barometric Pressure', 'BP', 'barometric', T_WEATHER, CAL)
G(45, 'Rainfall', 'Rain', 'rain', T_WEATHER)
G(46, 'Rain Total', 'RainTot', 'rain', T_WEATHER)
G(47, 'Wind Speed', 'WS', 'speed', T_WEATHER)
G(48, 'Wind Direction', 'WD', 'degrees', T_WEATHER)
G(49, 'Wind Speed Average', 'WSAvg', 'speed', T_WEATHER)
G(50, 'Wind Direction Average', 'WDAvg', 'degrees', T_WEATHER)
G(51, 'Wind Speed Minimum', 'WSMin', 'speed', T_WEATHER)
G(52, 'Wind Direction Minimum', 'WDMin', 'degrees', T_WEATHER)
G(53, 'Wind Speed Maximum', 'WSMax', 'speed', T_WEATHER)
G(54, 'Wind Direction Maximum', 'WDMax', 'degrees', T_WEATHER)
G(55, 'Solar Radiation', 'SolRad', 'solar', T_WEATHER)
G(58, 'Dew Point', 'DewPt', 'temperature', T_WEATHER)
family([60, 124, 424, 425], 'Level', 'Level', 'length', T_HYDRO, CAL)
family([62, 158], 'Velocity', 'Vel', 'velocity', T_HYDRO)
family([65, 156], 'Volume', 'Vol', 'volume', T_HYDRO)
G(71, 'Bottle Number', 'Bottle', 'count', T_STATUS)
G(80, 'Velocity X', 'Vel.x', 'velocity', T_HYDRO)
G(81, 'Velocity Y', 'Vel.y', 'velocity', T_HYDRO)
G(82, 'Velocity Z', 'Vel.z', 'velocity', T_HYDRO)
G(89, 'Signal Amplitude', 'Amp', 'count', T_STATUS)
family([90, 93, 1108], 'Compass Heading', 'Heading', 'degrees', T_STATUS)
G(91, 'Pitch', 'Pitch', 'angle', T_STATUS)
G(92, 'Roll', 'Roll', 'angle', T_STATUS)
G(96, 'Speed', 'Speed', 'velocity', T_HYDRO)
G(97, 'Rain Intensity', 'RainInt', 'rainrate', T_WEATHER)
G(104, 'Pressure #2', 'Press #2', 'pressure', T_HYDRO, CAL)
G(112, 'Supply Voltage', 'Vsupply', 'volt', T_STATUS)
G(113, 'Latitude', 'Lat', 'latitude', T_STATUS)
G(114, 'Longitude', 'Lon', 'longitude', T_STATUS)
G(115, 'Speed Through Water', 'STW', 'speed', T_HYDRO)
G(116, 'Sounder Depth', 'SndDepth', 'length', T_HYDRO)
G(117, 'Intake Depth', 'IntDepth', 'length', T_HYDRO)
G(122, 'Sample Event', 'Event', 'count', T_STATUS)
G(123, 'ISCO Parameter', 'ISCO', 'none', T_STATUS)
G(126, 'Generic mV', 'mV', 'millivolt', T_CHANNEL, CAL)
G(127, 'Generic 4-20mA', 'mA', 'milliamp', T_CHANNEL, CAL)
family([130, 404, 407, 410], 'Total Chlorine', 'TCl', 'ion', T_WATER, CAL)
family([131, 405, 408, 411], 'Free Chlorine', 'FCl', 'ion', T_WATER, CAL)
family([132, 406, 409, 412], 'Monochloramine', 'NH2Cl', 'ion', T_WATER, CAL)
family([133, 134], 'Total Organic Carbon', 'TOC', 'ion', T_WATER)
G(192, 'Wind Speed North-South', 'WSNS', 'speed', T_WEATHER)
G(193, 'Wind Speed East-West', 'WSEW', 'speed', T_WEATHER)
G(194, 'Speed of Sound', 'SoS', 'speed', T_WEATHER)
G(195, 'Wind Gust', 'Gust', 'speed', T_WEATHER)
G(196, 'Wind Gust Direction', 'GustDir', 'degrees', T_WEATHER)
family([197, 198], 'Evaporation', 'Evap', 'rain', T_DERIVED)
G(199, 'Rain Duration', 'RainDur', 'seconds', T_WEATHER)
for n in range(100):
    G(200 + n, 'Temperature Node %d' % (n + 1), 'TNode%d' % (n + 1), 'temperature', T_WATER)
G(400, 'Current East', 'CurE', 'velocity', T_HYDRO)
G(401, 'Current North', 'CurN', 'velocity', T_HYDRO)
G(416, 'Hail Accumulation', 'Hail', 'hail', T_WEATHER)
G(417, 'Hail Intensity', 'HailInt', 'hailrate', T_WEATHER)
G(418, 'Hail Duration', 'HailDur', 'seconds', T_WEATHER)
# The weather transmitter's hail counted in hits and its supervisor values.
G(419, 'Hail Hits', 'HailHits', 'count', T_WEATHER)
G(420, 'Hail Hit Rate', 'HailHitRate', 'count', T_WEATHER)
G(421, 'Heating Temperature', 'HeatTemp', 'temperature-first', T_STATUS)
G(422, 'Heating Voltage', 'HeatV', 'volt', T_STATUS)
G(423, 'Reference Voltage', 'RefV', 'volt', T_STATUS)
family([426, 427, 428, 429, 474, 475, 476, 477], 'Soil Conductivity', 'SoilEC', 'soilec', T_WEATHER)
family([434, 435, 436, 437, 470, 471, 472, 473], 'Soil Dielectric Permittivity', 'SoilDiel', 'dielectric', T_WEATHER)
family([438, 439, 440, 441, 466, 467, 468, 469], 'Soil Moisture', 'SoilMoist', 'percent', T_WEATHER)
G(479, 'Photosynthetically Active Radiation', 'PAR', 'par', T_WEATHER)
family([480, 481], 'Total Dissolved Gas Saturation', 'TDG%', 'percent', T_DERIVED)
G(488, 'Depth #2', 'Depth #2', 'length', T_HYDRO, CAL)
G(489, 'Depth #3', 'Depth #3', 'length', T_HYDRO, CAL)
G(492, 'Nitrite', 'NO2-', 'ion', T_WATER, CAL)
G(493, 'Nitrite mV', 'NO2-mV', 'millivolt', T_WATER)
G(494, 'Bromide', 'Br-', 'ion', T_WATER, CAL)
G(495, 'Bromide mV', 'Br-mV', 'millivolt', T_WATER)
G(496, 'Calcium', 'Ca2+', 'ion', T_WATER, CAL)
G(497, 'Calcium mV', 'Ca2+mV', 'millivolt', T_WATER)
G(498, 'Fluoride', 'F-', 'ion', T_WATER, CAL)
G(499, 'Fluoride mV', 'F-mV', 'millivolt', T_WATER)
G(534, 'Stage', 'Stage', 'length', T_HYDRO, CAL)
G(541, 'Nitrate ISE', 'NO3-ISE', 'ion', T_WATER, CAL)
G(542, 'Nitrate ISE mV', 'NO3-ISEmV', 'millivolt', T_WATER)
G(543, 'Ammonium ISE', 'NH4+ISE', 'ion', T_WATER, CAL)
G(544, 'Ammonium ISE mV', 'NH4+ISEmV', 'millivolt', T_WATER)
G(545, 'Chloride ISE', 'Cl-ISE', 'ion', T_WATER, CAL)
G(546, 'Chloride ISE mV', 'Cl-ISEmV', 'millivolt', T_WATER)
G(549, 'Event Trigger Value', 'Trigger', 'none', T_STATUS)
for n, index in enumerate(range(600, 607), start=1):
    G(index, 'Event Monitor Status %d' % n, 'EvtStat%d' % n, 'count', T_STATUS)
G(609, 'Velocity East', 'Vel.E', 'velocity', T_HYDRO)
G(610, 'Velocity North', 'Vel.N', 'velocity', T_HYDRO)
G(611, 'Velocity Up', 'Vel.U', 'velocity', T_HYDRO)
family([617, 1058, 1059, 1060, 1061], 'Optical DO Saturation', 'ODO%', 'percent', T_WATER, CAL)
family([618, 1062, 1063, 1064, 1065], 'Optical DO', 'ODO', 'mg/L', T_WATER, CAL)
G(623, 'Optical Turbidity', 'OTurb', 'turbidity', T_WATER, CAL)
G(692, 'Day of Year', 'DOY', 'count', T_TIME)
G(693, 'Seconds', 'Sec', 'seconds', T_TIME)
G(694, 'Array Number', 'Array', 'count', T_TIME)
family([695, 748], 'Significant Wave Height', 'Hs', 'waveheight', T_HYDRO)
family([696, 749], 'Dominant Wave Period', 'Tp', 'period', T_HYDRO)
G(698, 'Vector Direction', 'VecDir', 'degrees', T_DERIVED)
G(705, 'Water Surface Elevation', 'WSE', 'length', T_HYDRO, CAL)
G(739, 'Blending Calculation', 'Blend', 'none', T_DERIVED)
G(741, 'Calculated DO', 'CalcDO', 'mg/L', T_DERIVED)
G(1074, 'Mean Wave Direction', 'WaveDir', 'degrees', T_HYDRO)
G(1087, 'ADCP Velocity Profile', 'ADCP', 'none', T_HYDRO)
# The current profilers' record header and the amplitudes of each cell.
G(1093, 'Profiler Error Code', 'PErr', 'count', T_STATUS)
G(1094, 'Profiler Status Code', 'PStat', 'count', T_STATUS)
for n, index in enumerate(range(1095, 1098), start=1):
    G(index, 'Amplitude Beam %d' % n, 'AmpB%d' % n, 'count', T_HYDRO)
for n, index in enumerate(range(1098, 1108), start=1):
    G(index, 'CDOM Channel %d' % n, 'CDOM%d' % n, 'none', T_WATER)
G(1109, 'Vector Magnitude', 'VecMag', 'velocity', T_DERIVED)
G(1156, 'Corrected Wind Direction', 'WDCorr', 'degrees', T_DERIVED)
G(1160, 'Polynomial', 'Poly', 'none', T_DERIVED)
G(1162, 'Total Gas Pressure', 'TGP', 'barometric', T_WATER, CAL)
G(1163, 'Total Flow Volume', 'TotVol', 'total', T_DERIVED)
WAVE_STATISTICS = [
    (1188, 'Maximum Wave Height', 'Hmax', 'waveheight'),
    (1189, 'Mean Wave Height', 'Hmean', 'waveheight'),
    (1190, 'Highest Tenth Wave Height', 'H1/10', 'waveheight'),
    (1191, 'Mean Wave Period', 'Tmean', 'period'),
    (1192, 'Zero Crossing Period', 'Tz', 'period'),
    (1193, 'Peak Wave Direction', 'PeakDir', 'degrees'),
    (1194, 'Directional Spread', 'Spread', 'degrees'),
    (1195, 'Number of Waves', 'NWaves', 'count'),
    (1196, 'Mean Water Level', 'MWL', 'waveheight'),
    (1201, 'Wave Steepness', 'Steep', 'none'),
]
for index, name, short, layout in WAVE_STATISTICS:
    G(index, name, short, layout, T_HYDRO)
G(1242, 'Date Time #2', 'DateTime #2', 'date', T_TIME)

# Generic channels: import columns, user channels and the channels of
# multi-channel sensors.
CHANNEL_GROUPS = list(range(500, 532)) + list(range(550, 600)) + list(range(750, 897))
for n, index in enumerate(CHANNEL_GROUPS, start=1):
    G(index, 'Channel %d' % n, 'Ch%d' % n, 'none', T_CHANNEL)

# Compounds of the gas chromatograph that watches volatile organics, in the
# order of its register map (665 and 671 are its two standards).
VOC_NAMES = ['Benzene', 'Toluene', 'Ethylbenzene', 'Internal Standard', 'm,p-Xylene', 'o-Xylene',
             'Styrene', 'MTBE', 'Chloroform', 'Surrogate Standard', 'Trichloroethylene',
             'Tetrachloroethylene', 'Carbon Tetrachloride', '1,2-Dichloroethane', 'Vinyl Chloride',
             'Dichloromethane', '1,1,1-Trichloroethane', 'Bromodichloromethane',
             'Dibromochloromethane', 'Bromoform', 'Naphthalene']
for index, name in zip(range(662, 683), VOC_NAMES):
    G(index, name, name[:16], 'analyte', T_LAB)

# Laboratory analytes of the result-file servers: amount and response.
for n in range(27):
    G(932 + n, 'Analyte %d' % (n + 1), 'An%d' % (n + 1), 'analyte', T_LAB)
    G(1004 + n, 'Analyte %d Response' % (n + 1), 'An%dResp' % (n + 1), 'analyte', T_LAB)

LAST_GROUP = max(GROUPS)

# --------------------------------------------------------------------------
# Scope lists.

# The parameters of a sonde, listed by its diagnostic dialog.
SONDE_GROUPS = [3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                35, 60, 133, 617, 618, 623]

# What the register pickers of the two server kinds offer.
DOREVOR_GROUPS = [1] + list(range(662, 683))
BIVIO_GROUPS = [1, 3, 4, 9, 10, 18] + list(range(500, 532)) + list(range(932, 959)) + \
    list(range(1004, 1031))


def is_offered(index):
    """Offered wherever the user picks a parameter: every named group but the
    temperature-string nodes (set up with their strings), the import-only
    channels and the laboratory analytes (offered by their servers)."""
    name, _, _, ptype, _ = GROUPS[index]
    if 200 <= index <= 299 or index >= 750 and index <= 896:
        return False
    return ptype != T_LAB


# --------------------------------------------------------------------------
# ISCO mnemonics of the sampler's "DATA" line: (mnemonic, group, unit).

ISCO_PARMS = [
    ('LE', 60, 1),   # level, ft
    ('FL', 16, 0),   # flow rate, cfs
    ('VE', 62, 3),   # velocity, ft/s
    ('TF', 65, 1),   # total flow, ft3
    ('RA', 46, 2),   # rain, in
    ('TE', 3, 0),    # temperature, degC
    ('PH', 18, 0),
    ('DO', 10, 0),   # mg/L
    ('CO', 5, 0),    # conductivity, mS/cm
    ('SP', 4, 0),    # specific conductance, mS/cm
    ('TD', 7, 0),    # TDS, g/L
    ('SA', 8, 0),    # salinity, ppt
    ('TU', 28, 0),   # turbidity, NTU
    ('OR', 20, 0),   # ORP, mV
    ('AM', 21, 0),   # ammonium, mg/L
    ('NI', 24, 0),   # nitrate, mg/L
    ('CH', 29, 0),   # chlorophyll, ug/L
    ('IV', 35, 0),   # input voltage, V
    ('AT', 38, 0),   # air temperature, degC
    ('L2', 124, 1),  # second level, ft
]

# --------------------------------------------------------------------------
# Writers.


def real(value):
    value = float(value)
    if value == 0.0:
        value = 0.0  # never "-0.0"
    text = '%.15g' % value
    if 'e' not in text and '.' not in text and 'inf' not in text:
        text += '.0'
    return text


def quoted(text):
    if '"' in text or len(text.encode('utf-8')) > 127:
        sys.exit('text cannot be stored: %r' % text)
    return '"%s"' % text


# Unnamed groups whose second unit a driver asks for by number: the ASOS
# Pluvio's poll stores two of its values as unit 1 of groups 98 and 129.
PLACEHOLDER_LAYOUTS = {98: 'none-two', 129: 'none-two'}


def group_units(index):
    if index in GROUPS:
        return LAYOUTS[GROUPS[index][2]]
    return LAYOUTS[PLACEHOLDER_LAYOUTS.get(index, 'none')]


def group_record(index):
    if index in GROUPS:
        return GROUPS[index]
    return ('Parameter %d' % index, 'Parm%d' % index, 'none', T_NONE, 0)


def has_coefficients(units):
    return any(u.offset != 0.0 or u.scale != 1.0 for u in units[1:])


def limits(unit, base_min, base_max):
    """The base range expressed in the unit (increasing conversions)."""
    lo = (base_min - unit.offset) / unit.scale
    hi = (base_max - unit.offset) / unit.scale
    return min(lo, hi), max(lo, hi)


# Units added to groups after the library was first numbered: their parm
# ids follow every other unit's, so that the ids in use stay. The current
# profilers' records read their velocities and vector magnitude in unit 5.
LATE_UNITS = {index: [U('knot', 'kn', 2, 0.0, 1852.0 / 3600.0)] for index in (80, 81, 82, 1109)}
# The transmitter's heating temperature, in degrees F as unit 1.
LATE_UNITS[421] = LAYOUTS['temperature'][0][1:]


def add_late_units(groups, parm_ids, guids):
    for g, (index, name, short, units, ptype, attrib, ids, base_min, base_max) in enumerate(groups):
        late = LATE_UNITS.get(index, [])
        if not late:
            continue
        units = list(units)
        ids = list(ids)
        for unit in late:
            ids.append(len(parm_ids))
            parm_ids.append((index, len(units)))
            units.append(unit)
            guids.setdefault(unit.name, len(guids) + 1)
        if has_coefficients(units):
            attrib |= 0x1
        groups[g] = (index, name, short, units, ptype, attrib, ids, base_min, base_max)


def build():
    # The global unit ids: one per distinct unit name.
    guids = {}
    parm_ids = []  # (group index, unit index) in ParmID order
    groups = []
    for index in range(LAST_GROUP + 1):
        name, short, layout, ptype, attrib = group_record(index)
        units, base_min, base_max = group_units(index)
        if has_coefficients(units):
            attrib |= 0x1
        ids = []
        for u, unit in enumerate(units):
            ids.append(len(parm_ids))
            parm_ids.append((index, u))
            guids.setdefault(unit.name, len(guids) + 1)
        groups.append((index, name, short, units, ptype, attrib, ids, base_min, base_max))
    add_late_units(groups, parm_ids, guids)
    return groups, parm_ids, guids


def write_yid(path, groups, parm_ids):
    by_id = {}
    for index, name, short, units, _, _, ids, _, _ in groups:
        for u, pid in enumerate(ids):
            by_id[pid] = (name, short, units[u])
    lines = ['; ParmID table: ID, six texts (group name, unit name, short group name,',
             '; short unit name, two spare texts), decimals',
             'FileVersion=1', 'ProgVersion=600', 'NumParm=%d' % len(parm_ids)]
    for pid in range(len(parm_ids)):
        name, short, unit = by_id[pid]
        lines.append('%d, %s, %s, %s, %s, "", "", %d' % (pid, quoted(name), quoted(unit.name), quoted(short),
                                                        quoted(unit.short), unit.prec))
    write_lines(path, lines)


def write_nid(path, groups, guids):
    lines = ['; Parameter groups and their units. Unit 0 is the base unit; the',
             '; Attrib line carries to-base offset, to-base scale, from-base offset',
             '; and from-base scale of every further unit when bit 0 is set.',
             'FileVersion=6', 'ProgVersion=600', 'NumGroup=%d' % len(groups)]
    for index, name, short, units, ptype, attrib, ids, base_min, base_max in groups:
        lines.append('Group%d=%d %s' % (index, len(units), ' '.join(str(i) for i in ids)))
        lines.append('Desc%d=%s %s' % (index, quoted(name), ' '.join(quoted(u.name) for u in units)))
        lines.append('Abbr%d=%s %s' % (index, quoted(short), ' '.join(quoted(u.short) for u in units)))
        lines.append('Prec%d=%s' % (index, ' '.join(str(u.prec) for u in units)))
        attrib_line = 'Attrib%d=0x%x' % (index, attrib)
        if attrib & 0x1:
            for unit in units[1:]:
                from_scale = 1.0 / unit.scale
                from_offset = -unit.offset / unit.scale
                attrib_line += ' %s %s %s %s' % (real(unit.offset), real(unit.scale), real(from_offset),
                                                  real(from_scale))
        lines.append(attrib_line)
        lines.append('ParmType=%d' % ptype)
        mins, maxs = [], []
        for unit in units:
            lo, hi = limits(unit, base_min, base_max)
            mins.append(real(round(lo, 6)))
            maxs.append(real(round(hi, 6)))
        lines.append('Min%d=%s' % (index, ' '.join(mins)))
        lines.append('Max%d=%s' % (index, ' '.join(maxs)))
        lines.append('GUID=%s' % ' '.join(str(guids[u.name]) for u in units))
    write_lines(path, lines)


def scope_line(name, values):
    line = '%s=%d %s' % (name, len(values), ' '.join(str(v) for v in values))
    # The reader takes a line of at most 2047 characters.
    if len(line) > 2047:
        sys.exit('%s is %d characters long' % (name, len(line)))
    return line


def write_cfg(path, groups):
    ids_of = {g[0]: g[6] for g in groups}
    parm_scope = [pid for index in SONDE_GROUPS for pid in ids_of[index]]
    offered = [g[0] for g in groups if g[0] in GROUPS and is_offered(g[0])]
    lines = ['; Scope lists of the parameter library',
             'FileVersion=1', 'ProgVersion=600',
             scope_line('ParmIDScope', parm_scope),
             scope_line('GroupIDScope', SONDE_GROUPS),
             scope_line('AllGroupIDScope', offered),
             scope_line('DorevorGroupIDScope', DOREVOR_GROUPS),
             scope_line('BivioGroupIDScope', BIVIO_GROUPS)]
    write_lines(path, lines)


def write_isc(path):
    lines = ['; ISCO sampler and flow logger mnemonics: Parm<n>="mnemonic" group unit',
             'FileVersion=1', 'ProgVersion=600', 'NumParm=%d' % len(ISCO_PARMS)]
    for n, (mnemonic, group, unit) in enumerate(ISCO_PARMS):
        if group not in GROUPS or unit >= len(group_units(group)[0]):
            sys.exit('ISCO %s names no unit of the library' % mnemonic)
        lines.append('Parm%d=%s %d %d' % (n, quoted(mnemonic), group, unit))
    write_lines(path, lines)


def write_lines(path, lines):
    with open(path, 'w', encoding='utf-8', newline='\n') as out:
        out.write('\n'.join(lines) + '\n')


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'System')
    os.makedirs(root, exist_ok=True)
    groups, parm_ids, guids = build()
    if len(parm_ids) >= 5000:
        sys.exit('%d units: the logger library takes fewer than 5000' % len(parm_ids))
    write_yid(os.path.join(root, '_parm.yid'), groups, parm_ids)
    write_nid(os.path.join(root, '_parm.nid'), groups, guids)
    write_cfg(os.path.join(root, '_parm.cfg'), groups)
    write_isc(os.path.join(root, '_parm.isc'))
    print('%d groups, %d units' % (len(groups), len(parm_ids)))


if __name__ == '__main__':
    main()
