#!/usr/bin/env python3
"""Reference values of the water formulas from the TEOS-10 toolbox (gsw).

Prints one line per grid point, blank-separated:
  salinity T C P_psi SP    practical salinity of conductivity C (mS/cm) at
                           T (degrees C on the 1968 scale) and gauge
                           pressure P (psi, 6894.7 Pa each)
  oxygen T S mgL           oxygen solubility in mg/L at one atmosphere
  density T S rho          seawater density in kg/m3 at one atmosphere
"""
import sys

import gsw

# The formulas take temperatures on the 1968 scale; gsw on the 1990 one.
T68_PER_T90 = 1.00024
PA_PER_PSI = 6894.7
PA_PER_DBAR = 10000.0
# g of O2 per umol.
O2_GRAM_PER_UMOL = 31.9988e-6


def salinity_grid():
    for t in (0.0, 5.0, 10.0, 15.0, 20.0, 25.0, 30.0, 35.0):
        for c in (0.5, 2.0, 5.0, 10.0, 20.0, 30.0, 42.914, 55.0, 65.0):
            for p_psi in (0.0, 50.0, 500.0, 3000.0):
                p = p_psi * PA_PER_PSI / PA_PER_DBAR
                yield t, c, p_psi, float(gsw.SP_from_C(c, t / T68_PER_T90, p))


def oxygen_grid():
    for t in range(0, 41, 5):
        for s in (0.0, 5.0, 10.0, 20.0, 30.0, 35.0):
            sr = gsw.SR_from_SP(s)
            ct = gsw.CT_from_t(sr, t, 0.0)
            rho = gsw.rho(sr, ct, 0.0)
            umol_per_kg = gsw.O2sol_SP_pt(s, t)
            yield t, s, float(umol_per_kg * O2_GRAM_PER_UMOL * rho)


def density_grid():
    for t in range(0, 41, 5):
        for s in (0.0, 5.0, 10.0, 20.0, 30.0, 35.0, 40.0):
            sr = gsw.SR_from_SP(s)
            ct = gsw.CT_from_t(sr, t, 0.0)
            yield t, s, float(gsw.rho(sr, ct, 0.0))


def main():
    out = sys.stdout
    for row in salinity_grid():
        out.write("salinity %r %r %r %r\n" % row)
    for row in oxygen_grid():
        out.write("oxygen %r %r %r\n" % row)
    for row in density_grid():
        out.write("density %r %r %r\n" % row)


if __name__ == "__main__":
    main()
