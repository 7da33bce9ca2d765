#pragma once
// Modbus ASCII register requests and replies as text lines.
//
// A frame buffer is a CByteArray whose first byte is the count N of the
// frame bytes that follow: slave address, function code, the function's
// data and, in a decoded reply, the received check byte as the last of the
// N. A built request has no check byte; FormatFrame adds it. N is one byte,
// so a frame holds at most 255 bytes after the count.
//
// The text form is ":", each frame byte as two upper-case hex digits, the
// check byte (LRC: the two's complement of the 8-bit sum of the frame
// bytes) as two hex digits, then CR LF.
//
// Every operation reports failure by its result (0, or -1 where stated);
// none shows a message or throws.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

class CModbusObj {
public:
    static constexpr int FUNC_READ_REGS = 3;
    static constexpr int FUNC_WRITE_REG = 6;
    static constexpr int FUNC_WRITE_REGS = 16;
    // The most frame bytes one count byte can describe.
    static constexpr int MaxFrameBytes = 255;
    // The most registers one function 16 request carries.
    static constexpr int MaxWriteRegs = 123;

    CModbusObj() = default;
    virtual ~CModbusObj();

    // Only the low 8 bits go into a request.
    void SetSlaveAddr(int nAddress) { m_nSlaveAddr = nAddress; }
    int GetSlaveAddr() const { return m_nSlaveAddr; }

    // The check byte over the frame's N bytes; 0 for a decoded reply whose
    // received check byte is right.
    static BYTE CalcLRC(const CByteArray& frame);
    // Decodes a received line into `frame` (sized here from the text): 1 when
    // the line is well formed and its check byte is right, else 0. A line
    // too long for the count byte is rejected.
    static int ParseFrame(CByteArray& frame, const CString& text);
    // The line of a frame buffer, check byte and CR LF added.
    static CString FormatFrame(const CByteArray& frame);

    // Function 03: read `count` holding registers from `first`.
    CString BuildReadRegs(int nFirst, int nCount) const;
    // Function 06: write one register.
    CString BuildWriteReg(int nRegister, int nValue) const;
    // Function 16: write the values from `first`; at most MaxWriteRegs
    // (more give an empty line).
    CString BuildWriteRegs(int nFirst, const CWordArray& values) const;

    // Decodes a function 03 reply frame into registers: 1 on success.
    static int ParseReadRegsReply(CWordArray& regs, const CByteArray& frame);
    // ParseFrame then ParseReadRegsReply; 0 when either fails.
    static int ParseReadRegsReplyText(CWordArray& regs, const CString& text);

protected:
    // The text of a request frame: slave address, function, then data.
    CString FormatRequest(BYTE function, const CByteArray& data) const;

private:
    int m_nSlaveAddr = 0;
};

// The register map of the YSI 6500 and the sonde behind it, shared by the
// two register objects that speak it.
class CModbus6500Map : public CModbusObj {
public:
    static constexpr int REG_PARM_LIST = 128;
    static constexpr int REG_PARM_STATUS = 256;
    static constexpr int REG_DATA = 384;
    // The device accepts at most this many parameters.
    static constexpr int MaxParms = 15;
    static constexpr int REG_DATA_LAST = REG_DATA + 2 * MaxParms - 1; // 413

    ~CModbus6500Map() override;

    CString BuildReadParmList() const;
    CString BuildReadAllParmStatus() const;
    CString BuildReadParmStatus(int nCount) const;
    CString BuildReadData(int nCount) const;
    // Writes the device codes of the NIDs from the parameter-list register,
    // through the application's parameter library (a NID it does not hold
    // gives code 0). The caller appends the terminating NID 0.
    CString BuildSetParmList(const CDWordArray& nids) const;

    // The number of leading status words equal to 0 in a function 03 reply;
    // -1 when the reply does not decode.
    static int CountGoodParms(const CString& reply);
    // value i = word 2i | word 2i+1 << 16; 0 (nothing written) for an odd
    // number of words, else 1.
    static int WordsToDWords(CDWordArray& dwords, const CWordArray& words);
    static int ParseDWordReply(CDWordArray& dwords, const CByteArray& frame);
    static int ParseDWordReplyText(CDWordArray& dwords, const CString& text);
    // 1 when a decoded request (check byte included) reads an even number of
    // registers starting inside the data registers.
    static int IsDataRegRead(const CByteArray& request);
};

// The YSI 6500's register object.
class C6500Modbus : public CModbus6500Map {
public:
    ~C6500Modbus() override;
};

// The register object of any Modbus ASCII device.
class CModbusASCII : public CModbus6500Map {
public:
    ~CModbusASCII() override;
};
