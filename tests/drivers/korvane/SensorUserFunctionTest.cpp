// The machine's functions against the C library, and the sensor user
// functions: their stack contract, their equations against an independent
// reading of the formulas, and their coefficient caches.

#include "DerivedParmTestSupport.h"

#include "drivers/base/calculator/CRPNMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace derivedtest;

class MachineFunctions : public DerivedTest {
protected:
    // The float the program leaves as its value.
    double ValueOf(std::initializer_list<CRPNToken> tokens)
    {
        CDeriveParm parm;
        SetProgram(parm, tokens);
        CTimeStampData out;
        EXPECT_TRUE(Run(parm, 0, out));
        return out.GetValue();
    }
};

TEST_F(MachineFunctions, AgreeWithTheCLibrary)
{
    for (double x : {0.0, 1e-300, 0.25, 2.0, 3.5, 1e6, 12345.678}) {
        EXPECT_EQ(ValueOf({Flt(x), Op(FTT_OP_SQRT)}), std::sqrt(x)) << x;
        EXPECT_EQ(ValueOf({Flt(x), Op(FTT_OP_SQUARE)}), x * x) << x;
    }
    const double pairs[][2] = {{1.0, 1.0}, {-1.0, 0.5}, {0.0, -2.0}, {3.25, -7.5}, {-0.001, -1e3}, {2.0, 10.0}};
    for (const auto& p : pairs) {
        EXPECT_EQ(ValueOf({Flt(p[0]), Flt(p[1]), Op(FTT_OP_ATAN2)}), std::atan2(p[0], p[1]));
        EXPECT_EQ(ValueOf({Flt(std::fabs(p[0])), Flt(p[1]), Op(FTT_OP_POWER)}), std::pow(std::fabs(p[0]), p[1]));
        EXPECT_EQ(ValueOf({Flt(p[0]), Op(FTT_OP_ABS)}), std::fabs(p[0]));
    }
    // An int operand is widened before the function.
    EXPECT_EQ(ValueOf({Int(-3), Flt(2.0), Op(FTT_OP_ATAN2)}), std::atan2(-3.0, 2.0));
    EXPECT_EQ(ValueOf({Flt(2.0), Int(-3), Op(FTT_OP_POWER)}), std::pow(2.0, -3.0));
    // The compass bearing keeps its own value of pi.
    for (double rad : {0.0, 0.5, 1.5707963, 2.0, 3.1415926, 4.0, -0.25, -3.0}) {
        double expected = 90.0 - rad * 180.0 / 3.1415926;
        if (expected < 0.0)
            expected += 360.0;
        EXPECT_EQ(ValueOf({Flt(rad), Op(FTT_OP_RAD2DEG_EARTH)}), expected) << rad;
    }
    EXPECT_TRUE(std::isnan(ValueOf({Flt(-1.0), Op(FTT_OP_SQRT)})));
}

std::string Exact(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Coefficient files written into the test's program folder.
class SensorUserFunctions : public DerivedTest {
protected:
    std::string WriteOxygenFile(const std::string& name, const std::string& equation, double soc, double offset,
                                double a, double b, double c, double e)
    {
        auto coefficient = [](const char* tag, double v) {
            return "<" + std::string(tag) + ">" + Exact(v) + "</" + tag + ">";
        };
        std::string xml = "<?xml version=\"1.0\"?>\n<OxygenSensor><CalibrationCoefficients equation=\"" + equation
                          + "\">" + coefficient("Soc", soc) + coefficient("offset", offset) + coefficient("A", a)
                          + coefficient("B", b) + coefficient("C", c);
        for (const char* unused : {"D0", "D1", "D2"})
            xml += coefficient(unused, 0.5);
        xml += coefficient("E", e);
        for (const char* unused : {"Tau20", "H1", "H2", "H3"})
            xml += coefficient(unused, 0.5);
        xml += "</CalibrationCoefficients></OxygenSensor>\n";
        const std::string path = ProgramPath(name);
        CParmTempHome::WriteFile(path, xml);
        return path;
    }

    std::string WriteDarkScaleFile(const std::string& name, const char* sensor, double dark, double scale)
    {
        const std::string path = ProgramPath(name);
        CParmTempHome::WriteFile(path, std::string("<") + sensor + "><CalibrationCoefficients><Dark>"
                                           + Exact(dark) + "</Dark><Scale>" + Exact(scale)
                                           + "</Scale></CalibrationCoefficients></" + sensor + ">");
        return path;
    }

    // Runs user function n on the operands; the machine is kept for a look
    // at its stack.
    BOOL Call(CRPNMachine& machine, int n, std::initializer_list<double> operands, const std::string& file)
    {
        for (double v : operands)
            EXPECT_TRUE(machine.Push(Flt(v)));
        EXPECT_TRUE(machine.PushString(file.c_str()));
        return machine.CallUserFunction(n);
    }

    CRPNExpression program;
};

// The solubility and the sensor equation, spelled out again here.
double ExpectedOxygen(double T, double P, double S, double V, double soc, double offset, double a, double b,
                      double c, double e)
{
    const double ts = std::log((298.15 - T) / (273.15 + T));
    const double lnSol = 2.00907 + 3.22014 * ts + 4.0501 * std::pow(ts, 2) + 4.94457 * std::pow(ts, 3)
                         - 0.256847 * std::pow(ts, 4) + 3.88767 * std::pow(ts, 5)
                         + S * (-0.00624523 - 0.00737614 * ts - 0.010341 * std::pow(ts, 2)
                                - 0.00817083 * std::pow(ts, 3))
                         - 4.88682e-7 * S * S;
    return soc * (V + offset) * (1 + a * T + b * T * T + c * T * T * T) * std::exp(lnSol) * std::exp(e * P / 273.16)
           * 1.42903;
}

TEST_F(SensorUserFunctions, OxygenAtTwentyFiveDegrees)
{
    const std::string file = WriteOxygenFile("o2.xml", "1", 1.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    CRPNMachine machine(program);
    ASSERT_TRUE(Call(machine, USERFN_OXYGEN_FROM_VOLTAGE, {25.0, 0.0, 0.0, 1.0}, file));
    ASSERT_EQ(machine.GetCount(), 1);
    EXPECT_NEAR(machine.Top()->GetFloat(), 8.26, 0.005);
    EXPECT_NEAR(machine.Top()->GetFloat(), OxygenSolubilityMlPerL(25.0, 0.0) * 1.42903, 1e-12);
}

TEST_F(SensorUserFunctions, OxygenEquationWithEveryTerm)
{
    const std::string file = WriteOxygenFile("o2.xml", "1", 1.2, -0.05, 0.001, 2e-5, -3e-7, 0.011);
    CRPNMachine machine(program);
    // T P S V file, the file on top.
    ASSERT_TRUE(Call(machine, USERFN_OXYGEN_FROM_VOLTAGE, {12.5, 50.0, 35.0, 2.1}, file));
    EXPECT_NEAR(machine.Top()->GetFloat(),
                ExpectedOxygen(12.5, 50.0, 35.0, 2.1, 1.2, -0.05, 0.001, 2e-5, -3e-7, 0.011), 1e-9);
}

TEST_F(SensorUserFunctions, OxygenNeedsEquationOne)
{
    const std::string file = WriteOxygenFile("o2.xml", "2", 1.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    CRPNMachine machine(program);
    EXPECT_FALSE(Call(machine, USERFN_OXYGEN_FROM_VOLTAGE, {25.0, 0.0, 0.0, 1.0}, file));
    ASSERT_EQ(machine.GetCount(), 1);
    EXPECT_EQ(machine.Top()->GetFloat(), kUserFnNoCoefficients);
    EXPECT_EQ(machine.GetLastError(), RPN_ERR_USER_FUNCTION);
}

TEST_F(SensorUserFunctions, WrongOperandTypesGiveTheirErrorValue)
{
    const std::string file = WriteDarkScaleFile("ntu.xml", "NTUSensor", 1.0, 2.0);
    CRPNMachine machine(program);
    // The file name is not on top.
    ASSERT_TRUE(machine.PushString(file.c_str()));
    ASSERT_TRUE(machine.Push(Flt(5.0)));
    EXPECT_FALSE(machine.CallUserFunction(USERFN_TURBIDITY));
    ASSERT_EQ(machine.GetCount(), 1);
    EXPECT_EQ(machine.Top()->GetFloat(), kUserFnBadArguments);
    EXPECT_EQ(machine.GetLastError(), RPN_ERR_OPERAND_TYPE);

    // An int where the oxygen function takes a float.
    CRPNMachine oxygen(program);
    ASSERT_TRUE(oxygen.Push(Flt(25.0)));
    ASSERT_TRUE(oxygen.Push(Int(0)));
    ASSERT_TRUE(oxygen.Push(Flt(0.0)));
    ASSERT_TRUE(oxygen.Push(Flt(1.0)));
    ASSERT_TRUE(oxygen.PushString(file.c_str()));
    EXPECT_FALSE(oxygen.CallUserFunction(USERFN_OXYGEN_FROM_VOLTAGE));
    ASSERT_EQ(oxygen.GetCount(), 1);
    EXPECT_EQ(oxygen.Top()->GetFloat(), kUserFnBadArguments);
}

TEST_F(SensorUserFunctions, DarkAndScaleWithEachSensorsOwnFile)
{
    const std::string first = WriteDarkScaleFile("ntu1.xml", "NTUSensor", 3.0, 2.0);
    const std::string second = WriteDarkScaleFile("ntu2.xml", "NTUSensor", 10.0, 100.0);
    const std::string chl = WriteDarkScaleFile("chl.xml", "ChlSensor", 0.5, 4.0);
    CRPNMachine machine(program);
    ASSERT_TRUE(Call(machine, USERFN_TURBIDITY, {3.0}, first));
    EXPECT_EQ(machine.Pop()->GetFloat(), 0.0);  // x = Dark
    // A second sensor's file gives its own calibration, not the first's.
    ASSERT_TRUE(Call(machine, USERFN_TURBIDITY, {5.0}, second));
    EXPECT_EQ(machine.Pop()->GetFloat(), -500.0);
    // A file is read once for the run: a change shows at the next start.
    WriteDarkScaleFile("ntu1.xml", "NTUSensor", 0.0, 1.0);
    ASSERT_TRUE(Call(machine, USERFN_TURBIDITY, {5.0}, first));
    EXPECT_EQ(machine.Pop()->GetFloat(), 4.0);
    // Chlorophyll keeps coefficients of its own.
    ASSERT_TRUE(Call(machine, USERFN_CHLOROPHYLL, {5.0}, chl));
    EXPECT_EQ(machine.Pop()->GetFloat(), 18.0);
    // A turbidity file is no chlorophyll file.
    ForgetSensorCoeffs();
    EXPECT_FALSE(Call(machine, USERFN_CHLOROPHYLL, {5.0}, first));
    EXPECT_EQ(machine.Pop()->GetFloat(), kUserFnNoCoefficients);
}

TEST_F(SensorUserFunctions, TwoOxygenSensorsKeepTheirCalibrations)
{
    const std::string first = WriteOxygenFile("o2a.xml", "1", 1.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    const std::string second = WriteOxygenFile("o2b.xml", "1", 2.0, 0.5, 0.0, 0.0, 0.0, 0.0);
    CRPNMachine machine(program);
    ASSERT_TRUE(Call(machine, USERFN_OXYGEN_FROM_VOLTAGE, {25.0, 0.0, 0.0, 1.0}, first));
    EXPECT_NEAR(machine.Pop()->GetFloat(), ExpectedOxygen(25.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0), 1e-12);
    ASSERT_TRUE(Call(machine, USERFN_OXYGEN_FROM_VOLTAGE, {25.0, 0.0, 0.0, 1.0}, second));
    EXPECT_NEAR(machine.Pop()->GetFloat(), ExpectedOxygen(25.0, 0.0, 0.0, 1.0, 2.0, 0.5, 0.0, 0.0, 0.0, 0.0), 1e-12);
}

TEST_F(SensorUserFunctions, FailedLoadIsTriedAgain)
{
    const std::string path = ProgramPath("later.xml");
    CRPNMachine machine(program);
    EXPECT_FALSE(Call(machine, USERFN_TURBIDITY, {5.0}, path));
    EXPECT_EQ(machine.Pop()->GetFloat(), kUserFnNoCoefficients);
    // Not XML at all.
    CParmTempHome::WriteFile(path, "Dark=1 Scale=2");
    EXPECT_FALSE(Call(machine, USERFN_TURBIDITY, {5.0}, path));
    EXPECT_EQ(machine.Pop()->GetFloat(), kUserFnNoCoefficients);
    WriteDarkScaleFile("later.xml", "NTUSensor", 1.0, 2.0);
    ASSERT_TRUE(Call(machine, USERFN_TURBIDITY, {5.0}, path));
    EXPECT_EQ(machine.Pop()->GetFloat(), 8.0);
}

TEST_F(SensorUserFunctions, ProgramCallsThroughItsStringArgument)
{
    const std::string file = WriteDarkScaleFile("chl.xml", "ChlSensor", 1.0, 0.5);
    CDeriveParm parm;
    parm.GetStringArgs().Add("unused");
    parm.GetStringArgs().Add(file.c_str());
    SetProgram(parm, {Flt(9.0), Op(FTT_VAR_STR, 1), Op(FTT_FN_USER, USERFN_CHLOROPHYLL)});
    CTimeStampData out;
    ASSERT_TRUE(Run(parm, 0, out));
    EXPECT_EQ(out.GetValue(), 4.0);
    EXPECT_TRUE(shell.DiagHas("str='" + file + "'")) << shell.diag;

    // A string index past the list, or below it, ends the run.
    for (int index : {2, -1}) {
        SetProgram(parm, {Flt(9.0), Op(FTT_VAR_STR, index), Op(FTT_FN_USER, USERFN_CHLOROPHYLL)});
        EXPECT_FALSE(Run(parm, 0, out)) << index;
    }
}

} // namespace
