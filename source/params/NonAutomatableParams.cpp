/*
 * Two switches over ParamData's non-automatable ids: one builds a fresh default var per id, the
 * other names the ids carried in the saved state. Ids not listed get a void var and are not
 * restored.
 */
#include "NonAutomatableParams.h"

#include "ParamData.h"

namespace NonAutomatableParams
{
namespace
{
/** "MOUSE OVER PARAM": a set of the flags 0 to 86 written most significant first, holding only flag 86. */
juce::String makeMouseOverParamDefault()
{
    // One "1" followed by numAutomatableParams zeros, so the leading character, flag 86, is the
    // only one set.
    return "1" + juce::String::repeatedString ("0", ParamData::numAutomatableParams);
}
} // namespace

juce::var makeDefault (int id)
{
    using namespace ParamData;

    // The sixteen level-meter ids run consecutively from inLvlPeakL to outLvlRmsPhR, so one range
    // test gives all of them -120.0; an id inserted inside that run would get it too.
    if (id >= inLvlPeakL && id <= outLvlRmsPhR)
        return -120.0;

    switch (id)
    {
        case isConnected: return false;
        case selectedChannel: return 0;
        case channelFocus: return 0.0;
        case hardwareAB: return 0;
        case scaleFactor: return 1.25;
        case snapshotVisible: return false;
        case canUndo: return false;
        case canRedo: return false;
        case canPaste: return false;
        case mouseOverEditor: return false;
        case mouseOverFilter: return (int) noFilter;
        case mouseDragFilter: return (int) noFilter;
        case mouseOverChart: return false;
        case mouseOverParam: return makeMouseOverParamDefault();
        case levelMeterType: return 0;
        case levelMeterPhTime: return 0;
        case connectedDevSn: return 0;
        case shouldBeConnected: return true;
        case graphScale: return 0;
        case linkedEngage: return false;
        case popupMenuOpened: return false;
        case analyserResolution: return 10;
        case analyserSpeed: return 0.75;
        case analyserSlope: return 0.0;
        case analyserZoom: return -90.0;
        case analyserFreeze: return false;
        case analyserOnOff: return true;
        case analyserIoRouteId: return 2;
        case analyserSettingsWindowOpen: return false;
        // Each call builds a new array: one element, -1, here, and two zeros for the cursor below.
        case handleXyqDrag: return juce::Array<juce::var> { juce::var (-1) };
        case chartCursorXyCoord: return juce::Array<juce::var> { juce::var (0), juce::var (0) };
        case auditingOption: return false;
        case filterAuditionLeft: return 0;
        case filterAuditionRight: return 0;
        case calverinEdition: return false;
        default: return {};
    }
}

bool isRestoredWithState (int id) noexcept
{
    using namespace ParamData;

    // Meters, mouse and popup states, the undo, redo and paste flags, isConnected and
    // calverinEdition are absent, so they are not written with the state.
    switch (id)
    {
        case selectedChannel: case channelFocus: case hardwareAB: case scaleFactor: case snapshotVisible:
        case levelMeterType: case levelMeterPhTime:
        case connectedDevSn: case shouldBeConnected: case graphScale: case linkedEngage:
        case analyserResolution: case analyserSpeed: case analyserSlope: case analyserZoom: case analyserFreeze:
        case analyserOnOff: case analyserIoRouteId:
        case auditingOption:
            return true;
        default:
            return false;
    }
}
} // namespace NonAutomatableParams
