#pragma once
// A calculated parameter: computes one wanted parameter from the values of
// one device record, either by passing a value through, converting its unit,
// or by a water-chemistry formula (one kind per formula).

#include "drivers/base/calculator/CCalcParmDef.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"

#include <span>

class CCalcParm {
public:
    // The value of a parameter that cannot be computed; drivers store it as
    // a sample without data.
    static constexpr double kNoValue = -9999999.0;
    // The input index of a pass-through object that has no input yet.
    static constexpr WORD kNoInput = 0xFFFF;

    enum Mode : int {
        MODE_PASS_THROUGH = 0,
        MODE_CONVERT = 1,
        MODE_FORMULA = 2,
    };

    CCalcParm() = default;
    virtual ~CCalcParm() = default;

    // The wanted value from one record's values, in the device's order.
    virtual double Calculate(std::span<const float> values) const;

    // Makes a pass-through object for the wanted NID.
    void SetTarget(DWORD dwWantedNID);
    void CopyFrom(const CCalcParm& other);

    // A value in the unit of binding input i (the device's) converted into
    // the unit of definition input i (the formula's).
    double ConvertInput(int i, double x) const;
    // A value in the definition's result unit converted into the wanted unit.
    double ConvertResult(double x) const;

    CCalcParmDef& GetDef() { return m_Def; }
    const CCalcParmDef& GetDef() const { return m_Def; }
    CCalcParmDef& GetBinding() { return m_Binding; }
    const CCalcParmDef& GetBinding() const { return m_Binding; }
    CWordArray& GetInputIndexes() { return m_InputIndexes; }
    const CWordArray& GetInputIndexes() const { return m_InputIndexes; }
    int GetMode() const { return m_nMode; }
    void SetMode(int nMode) { m_nMode = nMode; }

protected:
    // values[index i] as delivered; false when input i has no value in
    // the record.
    bool RawInput(std::span<const float> values, int i, double& x) const;
    // values[index i] converted into the formula's unit; false as above.
    bool Input(std::span<const float> values, int i, double& x) const;
    // Inputs 0, 1, ... in the formula's units into the given variables, in
    // order; false when one has no value in the record.
    template <class... Doubles>
    bool Inputs(std::span<const float> values, Doubles&... x) const
    {
        int i = 0;
        return (Input(values, i++, x) && ...);
    }

    CCalcParmDef m_Def;
    CCalcParmDef m_Binding;
    CWordArray m_InputIndexes;
    int m_nMode = MODE_PASS_THROUGH;
};

class CCalcSpCond : public CCalcParm {
public:
    double Calculate(std::span<const float> values) const override;
};

class CCalcResist : public CCalcParm {
public:
    double Calculate(std::span<const float> values) const override;
};

class CCalcTDS : public CCalcParm {
public:
    double Calculate(std::span<const float> values) const override;
};

class CCalcSalinity : public CCalcParm {
public:
    double Calculate(std::span<const float> values) const override;
};

class CCalcDO : public CCalcParm {
public:
    double Calculate(std::span<const float> values) const override;
};

class CCalcNH3 : public CCalcParm {
public:
    double Calculate(std::span<const float> values) const override;
};

class CCalcDepth : public CCalcParm {
public:
    double Calculate(std::span<const float> values) const override;
};
