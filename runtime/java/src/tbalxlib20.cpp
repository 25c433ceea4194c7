// The Java native methods of tbrlx20.Tbalxlib20: each converts its strings into the job's text
// code, makes one call of the runtime's C interface and converts the result back.
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/export.h"
#include "report/internal_calls.h"
#include "rptc.h"
#include "text/sj2uni.h"
#include "text/textcodes.h"
#include "text/uni2sj.h"
#include "text/utf.h"

namespace {

// Equals the C interface's own code for a bad argument, so Java sees -2 whether a call is refused
// here or by the runtime.
constexpr int kBadArgument = -2;

// A Java string as a zero-terminated text in a text code; absent for a null string.
class JText {
public:
    // Copies the string's UTF-16 units, then converts them by charCode: 2 goes straight to UTF-8,
    // 0 to Shift-JIS, and any other value to Shift-JIS and from there to EUC-JP. GetStringRegion
    // copies into our own buffer, so nothing has to be released to the JVM afterwards.
    JText(JNIEnv* env, jstring s, int charCode) {
        if (!s) return;
        const jsize n = env->GetStringLength(s);
        std::u16string units(static_cast<std::size_t>(n), u'\0');
        env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
        present_ = true;
        if (charCode == 2) {
            rpt::text::Utf16toUtf8(n, units.data(), text_);
            return;
        }
        // A UTF-16 unit takes at most two bytes in Shift-JIS. The extra byte is kept back from the
        // converter and stays zero, so the text is always terminated: 3 units give a 7-byte
        // buffer, of which 6 are offered.
        std::vector<char> sjis(2 * static_cast<std::size_t>(n) + 1, '\0');
        rpt::text::g_intfunWideCharToMultiByte(0, 0, units.data(), n, sjis.data(), static_cast<int>(sjis.size()) - 1,
                                               nullptr, nullptr, 0);
        // Assigning from the pointer takes the text up to the first zero byte, which drops the
        // unused tail of the buffer.
        text_ = sjis.data();
        if (charCode != 0) text_ = rpt::text::stoe(text_);
    }
    // The pointer belongs to this object, so the JText must outlive the C call that receives it. A
    // null Java string gives a null pointer and an empty one gives "", a difference the C calls
    // can see.
    const char* get() const { return present_ ? text_.c_str() : nullptr; }

private:
    // Set only for a non-null string; text_ alone could not tell null from empty.
    bool present_ = false;
    std::string text_;
};

// A Shift-JIS text as a Java string.
jstring toJString(JNIEnv* env, const std::string& sjis) {
    // Each Shift-JIS character, of one or two bytes, becomes one unit here, so the byte count is
    // enough room, plus one unit that stays zero.
    std::vector<char16_t> units(sjis.size() + 1, u'\0');
    const int n = rpt::text::g_intfunMultiByteToWideChar(0, 0, sjis.data(), static_cast<int>(sjis.size()), units.data(),
                                                         static_cast<int>(units.size()) - 1);
    // Stops at the first zero unit or at the converted count, whichever comes first. A negative
    // count is taken as 0 and gives an empty string.
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(std::max(n, 0)) && units[length] != 0) ++length;
    // NewString takes UTF-16 units with a length. NewStringUTF would expect modified UTF-8 and
    // could not take these units.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(length));
}

// Packs code and text into one Java string, as "8:JavaForm" or "-2:" when there is no text. The
// number holds no colon, so the first colon is the separator even when the text has colons of its
// own.
jstring resultString(JNIEnv* env, int result, const std::string& sjis) {
    return toJString(env, std::to_string(result) + ":" + sjis);
}

// For a refused handle this gives -2, which JText treats like any code other than 0 and 2. That
// does no harm to the result, because the call that follows is refused for the same handle.
int charCodeOf(jint h) { return tbGetLong(h, TB_GETLONG_CHAR_CODE); }

// Runs a C call with returned texts left in Shift-JIS.
template <typename F>
int raw(jint h, F&& call) {
    // toJString reads Shift-JIS only, so a text returned in the job's own code would be misread in
    // EUC-JP and UTF-8 jobs. The flag concerns returned texts; arguments of the same call are
    // still converted with the job's code.
    tbSetLong(h, TB_SETLONG_RAW_TEXT, 1);
    const int r = call();
    tbSetLong(h, TB_SETLONG_RAW_TEXT, 0);
    return r;
}

// The bytes of a Java array, refused when the caller's size claims more than the array holds.
class JBytes {
public:
    JBytes(JNIEnv* env, jbyteArray a, jint size) : env_(env), array_(a) {
        // On refusal bytes_ stays null, and callers must test get() before using it. A size below
        // the array length is accepted and 10 on an 8-byte array is refused, as is a null array,
        // even with size 0.
        if (!a || size < 0 || size > env->GetArrayLength(a)) return;
        bytes_ = env->GetByteArrayElements(a, nullptr);
    }
    ~JBytes() {
        // Mode 0 copies any changes back and frees the elements. This happens when the object goes
        // out of scope, after the C call has finished with the pointer.
        if (bytes_) env_->ReleaseByteArrayElements(array_, bytes_, 0);
    }
    const char* get() const { return reinterpret_cast<const char*>(bytes_); }

private:
    JNIEnv* env_;
    jbyteArray array_;
    jbyte* bytes_ = nullptr;
};

// The query getters ask for the length first, then fetch the text.
template <typename F>
jstring queryString(JNIEnv* env, jint h, F&& getter) {
    // The getter is called twice: with no buffer it returns the length, and with one it returns 0
    // on success. A length of 5 leads to a 6-byte buffer and a second call with 6, whose text
    // comes back as "0:" plus the text. A first answer of 0 or below ends the query with that code
    // and no text.
    int length = 0;
    int result = raw(h, [&] { return length = getter(0, nullptr); });
    if (result <= 0) return resultString(env, result, "");
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    result = raw(h, [&] { return getter(length + 1, text.data()); });
    return resultString(env, result, result == 0 ? std::string(text.data()) : std::string());
}

}  // namespace

// Builds the name by which the JVM finds a native method, such as Java_tbrlx20_Tbalxlib20_Close.
// Package, class and method must match the Java declaration, or the call fails with
// UnsatisfiedLinkError. The jclass parameter in each definition means the Java methods are static.
#define JNI_METHOD(type, name) RPT_EXPORT JNIEXPORT type JNICALL Java_tbrlx20_Tbalxlib20_##name

// No job exists yet to ask for its text code, so the names are converted with the charCode
// argument itself.
JNI_METHOD(jint, Create)(JNIEnv* env, jclass, jint device, jint charCode, jstring outFile, jstring errorFile) {
    JText out(env, outFile, charCode), err(env, errorFile, charCode);
    return tbCreate(device, charCode, out.get(), err.get());
}

JNI_METHOD(jint, GetOpenError)(JNIEnv*, jclass) { return tbGetOpenError(); }

JNI_METHOD(jint, SetForm)(JNIEnv* env, jclass, jint h, jstring file, jint no, jstring name, jint zoom, jint x, jint y) {
    const int cc = charCodeOf(h);
    JText f(env, file, cc), n(env, name, cc);
    return tbSetForm(h, f.get(), no, n.get(), zoom, x, y);
}

JNI_METHOD(jint, StartDoc)(JNIEnv* env, jclass, jint h, jstring name) {
    JText n(env, name, charCodeOf(h));
    return tbStartDoc(h, n.get());
}

JNI_METHOD(jint, EndPage)(JNIEnv*, jclass, jint h) { return tbEndPage(h); }
JNI_METHOD(jint, EndDoc)(JNIEnv*, jclass, jint h) { return tbEndDoc(h); }
JNI_METHOD(jint, AbortDoc)(JNIEnv*, jclass, jint h) { return tbAbortDoc(h); }
JNI_METHOD(jint, Close)(JNIEnv*, jclass, jint h) { return tbClose(h); }
JNI_METHOD(jint, SetLong)(JNIEnv*, jclass, jint h, jint item, jint value) { return tbSetLong(h, item, value); }
JNI_METHOD(jint, GetLong)(JNIEnv*, jclass, jint h, jint item) { return tbGetLong(h, item); }

// Length limits of the items count Shift-JIS bytes, not the bytes passed here: three kanji are 9
// bytes in a UTF-8 job but count as 6.
JNI_METHOD(jint, SetString)(JNIEnv* env, jclass, jint h, jint item, jstring value) {
    JText v(env, value, charCodeOf(h));
    return tbSetString(h, item, v.get());
}

JNI_METHOD(jstring, GetString)(JNIEnv* env, jclass, jint h, jint item) {
    // Well above the 301 bytes tbGetString may need, and zeroed, so a call that writes nothing
    // yields an empty text.
    std::vector<char> buffer(1000, '\0');
    const int r = raw(h, [&] { return tbGetString(h, item, buffer.data()); });
    return resultString(env, r, buffer.data());
}

// A null text arrives as NULL, which tbSetFieldText stores as an empty value.
JNI_METHOD(jint, SetFieldText)(JNIEnv* env, jclass, jint h, jstring field, jstring text) {
    const int cc = charCodeOf(h);
    JText f(env, field, cc), t(env, text, cc);
    return tbSetFieldText(h, f.get(), t.get());
}

JNI_METHOD(jint, SetFieldGrid)(JNIEnv* env, jclass, jint h, jstring field, jint row, jstring text) {
    const int cc = charCodeOf(h);
    JText f(env, field, cc), t(env, text, cc);
    return tbSetFieldGrid(h, f.get(), row, t.get());
}

JNI_METHOD(jint, SetFieldImage)(JNIEnv* env, jclass, jint h, jstring field, jstring file) {
    const int cc = charCodeOf(h);
    JText f(env, field, cc), i(env, file, cc);
    return tbSetFieldImage(h, f.get(), i.get());
}

JNI_METHOD(jint, SetFieldImageData)(JNIEnv* env, jclass, jint h, jstring field, jint size, jbyteArray data) {
    JText f(env, field, charCodeOf(h));
    JBytes bytes(env, data, size);
    // Covers a null array and a size that is negative or beyond the array, before the runtime
    // reads any bytes.
    if (!bytes.get()) return kBadArgument;
    return tbSetFieldImageData(h, f.get(), size, bytes.get());
}

JNI_METHOD(jint, SetFieldLong)(JNIEnv* env, jclass, jint h, jstring field, jint item, jint value) {
    JText f(env, field, charCodeOf(h));
    return tbSetFieldLong(h, f.get(), item, value);
}

JNI_METHOD(jint, GetFieldLong)(JNIEnv* env, jclass, jint h, jstring field, jint item) {
    JText f(env, field, charCodeOf(h));
    return tbGetFieldLong(h, f.get(), item);
}

JNI_METHOD(jstring, SetFieldBarcode)(JNIEnv* env, jclass, jint h, jstring field, jstring data) {
    const int cc = charCodeOf(h);
    JText f(env, field, cc), d(env, data, cc);
    std::vector<char> out(1300, '\0');
    const int r = raw(h, [&] { return tbSetFieldBarcode(h, f.get(), d.get(), out.data()); });
    // The completed data is passed on only with code 0; a failure such as -65 comes back as
    // "-65:".
    return resultString(env, r, r == 0 ? std::string(out.data()) : std::string());
}

// A found field gives text such as "0:1000,2000,5000,2600". An unknown name also returns 0 but
// leaves the zeroed buffer alone, so the caller gets "0:" and must check for the empty text.
JNI_METHOD(jstring, GetFieldPoint)(JNIEnv* env, jclass, jint h, jstring field) {
    JText f(env, field, charCodeOf(h));
    // Room for four 32-bit numbers with their signs and separators.
    std::vector<char> out(64, '\0');
    const int r = raw(h, [&] { return tbGetFieldPoint(h, f.get(), out.data()); });
    return resultString(env, r, out.data());
}

JNI_METHOD(jstring, GetFormString)(JNIEnv* env, jclass, jint h, jint item, jstring field) {
    JText f(env, field, charCodeOf(h));
    return queryString(env, h, [&](int length, char* buffer) { return tbGetFieldString(h, f.get(), item, length, buffer); });
}

JNI_METHOD(jstring, GetFieldString)(JNIEnv* env, jclass, jint h, jint item) {
    return queryString(env, h, [&](int length, char* buffer) { return tbGetFormString(h, item, length, buffer); });
}

JNI_METHOD(jint, SetSection)(JNIEnv* env, jclass, jint h, jstring section) {
    JText s(env, section, charCodeOf(h));
    return tbSetSection(h, s.get());
}

JNI_METHOD(jint, DrawSection)(JNIEnv*, jclass, jint h, jint mode) { return tbDrawSection(h, mode); }
JNI_METHOD(jint, DrawForm)(JNIEnv*, jclass, jint h, jint mode) { return tbDrawForm(h, mode); }

// Calls that take only numbers skip the text code lookup and go straight through; the runtime
// checks the handle and the values.
JNI_METHOD(jint, DrawLine)(JNIEnv*, jclass, jint h, jint x1, jint y1, jint x2, jint y2) {
    return tbDrawLine(h, x1, y1, x2, y2);
}

JNI_METHOD(jint, DrawEllipse)(JNIEnv*, jclass, jint h, jint x1, jint y1, jint x2, jint y2) {
    return tbDrawEllipse(h, x1, y1, x2, y2);
}

JNI_METHOD(jint, DrawBox)(JNIEnv*, jclass, jint h, jint x1, jint y1, jint x2, jint y2, jint radius, jint corners) {
    return tbDrawBox(h, x1, y1, x2, y2, radius, corners);
}

JNI_METHOD(jint, DrawArc)(JNIEnv*, jclass, jint h, jint x1, jint y1, jint x2, jint y2, jint xs, jint ys, jint xe,
                          jint ye, jint kind) {
    return tbDrawArc(h, x1, y1, x2, y2, xs, ys, xe, ye, kind);
}

JNI_METHOD(jint, DrawPolygon)(JNIEnv* env, jclass, jint h, jint closed, jint straight, jstring points) {
    JText p(env, points, charCodeOf(h));
    return tbDrawPolygon(h, closed, straight, p.get());
}

JNI_METHOD(jint, DrawText)(JNIEnv* env, jclass, jint h, jint x1, jint y1, jint x2, jint y2, jint s1, jint s2,
                           jint align, jint direction, jint lines, jint rules, jint wrap, jstring text) {
    JText t(env, text, charCodeOf(h));
    return tbDrawText(h, x1, y1, x2, y2, s1, s2, align, direction, lines, rules, wrap, t.get());
}

JNI_METHOD(jint, SetFont)(JNIEnv* env, jclass, jint h, jstring face, jint size, jint italic, jint bold, jint width,
                          jint angle) {
    JText f(env, face, charCodeOf(h));
    return tbSetFont(h, f.get(), size, italic, bold, width, angle);
}

JNI_METHOD(jint, DrawImage)(JNIEnv* env, jclass, jint h, jint x1, jint y1, jint x2, jint y2, jint resolution, jint mode,
                            jstring file) {
    JText f(env, file, charCodeOf(h));
    return tbDrawImage(h, x1, y1, x2, y2, resolution, mode, f.get());
}

JNI_METHOD(jint, DrawImageData)(JNIEnv* env, jclass, jint h, jint x1, jint y1, jint x2, jint y2, jint resolution,
                                jint mode, jint size, jbyteArray data) {
    JBytes bytes(env, data, size);
    // Same refusal as in SetFieldImageData: the runtime is not called when the array cannot supply
    // size bytes.
    if (!bytes.get()) return kBadArgument;
    return tbDrawImageData(h, x1, y1, x2, y2, resolution, mode, size, bytes.get());
}

JNI_METHOD(jstring, DrawBarcode)(JNIEnv* env, jclass, jint h, jint x, jint y, jint height, jstring options,
                                 jint barWidth, jint type, jint checkDigit, jint rotation, jstring data) {
    const int cc = charCodeOf(h);
    JText o(env, options, cc), d(env, data, cc);
    // The runtime asks for at least 200 bytes for the readable text with its check characters.
    std::vector<char> out(1300, '\0');
    const int r = raw(h, [&] {
        return tbDrawBarcode(h, x, y, height, o.get(), barWidth, type, checkDigit, rotation, d.get(), out.data());
    });
    return resultString(env, r, r == 0 ? std::string(out.data()) : std::string());
}

JNI_METHOD(jint, GetDocument)(JNIEnv* env, jclass, jint h, jint size, jbyteArray out) {
    // The buffer must hold the whole document, and the array the buffer.
    const int needed = tbGetLong(h, TB_GETLONG_DOCUMENT_SIZE);
    // The needed size includes the closing zero byte: a PDF of 999 bytes needs 1000, so a size of
    // 999 is refused. A negative needed size is an error code from tbGetLong, such as that for a
    // closed handle.
    if (!out || size < 0 || size > env->GetArrayLength(out) || needed < 0 || size < needed) return kBadArgument;
    std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
    const int r = tbGetDocument(h, buffer.data());
    // Copies size bytes, not just the document, so when the caller gives more than needed the rest
    // of that range is overwritten with zeros.
    env->SetByteArrayRegion(out, 0, size, reinterpret_cast<const jbyte*>(buffer.data()));
    return r;
}
