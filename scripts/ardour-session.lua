-- Runs Skarn::FX in Ardour's engine, headless on the dummy back end. Two
-- tracks take the same input, one through the plug-in of each format (format
-- A and B: "LXVST" or "VST3"), with the same settings and the same automation;
-- the second track's polarity is inverted, so the master bus carries the
-- difference of the two.
--
-- ardour7-lua ardour-session.lua <work folder> <format A> <format B> <step>
--
-- Steps, each in a process of its own: Ardour 7.3's export from Lua at times
-- corrupts its heap (in its export channels, with any plug-in or none), so
-- every process exports once and ends without tearing anything down, and the
-- caller runs a step that crashed again:
--   create     make the session, insert, set and automate, save, export the difference
--   reload     load it, check the settings and the automation, export the difference
--   alone      load it, mute the second track, export the first alone
-- Each prints "ok"/"FAIL" lines, the level of what it exported, and a last
-- line "STEP DONE" or "STEP FAILED".

local work, formatA, formatB, step = arg[1], arg[2] or "LXVST", arg[3] or "VST3", arg[4] or "create"
local kPlugin = "Skarn-Fx 1.7.1 FREE"
local kRate = 48000
local kSeconds = 4
local kFloatPreset = "6c0a3a4e-5b1f-4a57-9d0e-3f5e2b7d9a11"
local kAutomated = 13 -- a filter frequency, swept by automation
-- Settings that differ from the first factory program, by parameter index.
local kSettings = { [0] = 0.8, [2] = 0.35, [5] = 0.6, [21] = 0.7, [22] = 0.45, [24] = 0.3, [33] = 0.4 }

local failures = 0
local function check(ok, what)
	print((ok and "ok    " or "FAIL  ") .. what)
	if not ok then failures = failures + 1 end
end

-- Ends the process at once: nothing of Ardour's is torn down.
local function finish()
	print(failures == 0 and "STEP DONE" or "STEP FAILED")
	io.stdout:flush()
	os.exit(failures == 0 and 0 or 1, false)
end

local function fail_now(what)
	check(false, what)
	finish()
end

-- Changes made from here reach the engine with its next cycles: let them.
local function settle()
	ARDOUR.LuaAPI.wait_for_process_callback(8, 2)
end

-- A float WAV file's largest absolute sample and its RMS, over all channels.
local function wav_levels(path)
	local f = io.open(path, "rb")
	if not f then return nil end
	local bytes = f:read("a")
	f:close()
	local pos = 13
	local bits, data_at, data_len = 0, nil, 0
	while pos + 8 <= #bytes do
		local id, len = string.unpack("<c4I4", bytes, pos)
		if id == "fmt " then bits = string.unpack("<I2", bytes, pos + 8 + 14) end
		if id == "data" then data_at, data_len = pos + 8, len end
		pos = pos + 8 + len + (len % 2)
	end
	if bits ~= 32 or not data_at then return nil end
	local peak, sum, n = 0, 0, 0
	for at = data_at, data_at + data_len - 4, 4 do
		local v = string.unpack("<f", bytes, at)
		local a = math.abs(v)
		if a > peak then peak = a end
		sum = sum + v * v
		n = n + 1
	end
	return peak, math.sqrt(sum / math.max(n, 1))
end

local function db(v) return v > 0 and 20 * math.log(v, 10) or -999 end

local function plugin_type(name)
	return name == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LXVST
end

local function fx_tracks()
	local tracks = {}
	for r in Session:get_routes():iter() do
		if r:name():find("^fx") then tracks[#tracks + 1] = r end
	end
	table.sort(tracks, function(a, b) return a:name() < b:name() end)
	return tracks
end

local function automation_of(proc)
	return proc:to_automatable():automation_control(
		Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, kAutomated), false)
end

-- Exports the master bus over the first kSeconds and prints its levels as
-- "LEVEL <name> <peak> <rms>" for the caller to compare.
local function export(name)
	settle()
	local folder = work .. "/export-" .. name
	local e = Session:simple_export()
	e:set_name(name)
	e:set_folder(folder)
	e:set_range(0, kRate * kSeconds)
	local ok = e:set_preset(kFloatPreset) and e:check_outputs() and e:run_export()
	check(ok, name .. ": exported")
	if not ok then return end
	for file in io.popen("ls '" .. folder .. "'"):lines() do
		if file:find("%.wav$") then
			local peak, rms = wav_levels(folder .. "/" .. file)
			check(peak ~= nil, name .. ": a 32-bit float WAV file")
			if peak then print(string.format("LEVEL %s %.9g %.9g", name, peak, rms)) end
			return
		end
	end
	check(false, name .. ": a file")
end

local function start_engine()
	local backend = AudioEngine:set_backend("None (Dummy)", "", "")
	if backend:isnil() then fail_now("dummy back end") end
	backend:set_device_name("Pink Noise")
	backend:set_sample_rate(kRate)
	backend:set_buffer_size(256)
	if AudioEngine:start(false) ~= 0 then fail_now("engine start") end
end

local function apply_settings(proc)
	for index, value in pairs(kSettings) do
		ARDOUR.LuaAPI.set_processor_param(proc, index, value)
	end
end

local function create()
	os.execute("rm -rf '" .. work .. "/session'")
	if not create_session(work .. "/session", "skarn", kRate) then fail_now("session created") end
	check(Session:new_audio_track(2, 2, nil, 2, "fx", ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, false, false):size() == 2, "two tracks")
	local formats = { formatA, formatB }
	for i, t in ipairs(fx_tracks()) do
		local proc = ARDOUR.LuaAPI.new_plugin(Session, kPlugin, plugin_type(formats[i]), "")
		if proc:isnil() then fail_now("insert " .. formats[i] .. " plug-in (was it scanned?)") end
		check(t:add_processor_by_index(proc, 0, nil, true) == 0, "inserted " .. formats[i])
		t:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
		-- Both tracks take the same two capture ports.
		for c = 0, 1 do
			local port = t:input():audio(c)
			port:disconnect_all()
			port:connect("system:capture_" .. (c + 1))
		end
		apply_settings(proc)
		local _, cl = ARDOUR.LuaAPI.plugin_automation(proc, kAutomated)
		for k = 0, 8 do
			cl:add(Temporal.timepos_t(k * kRate / 2), (k % 2 == 0) and 0.2 or 0.9, false, true)
		end
		automation_of(proc):set_automation_state(ARDOUR.AutoState.Play)
		if i == 2 then
			t:phase_control():set_phase_invert(0, true)
			t:phase_control():set_phase_invert(1, true)
		end
	end
	settle()
	check(Session:save_state("", false, false, false, false, false) == 0, "session saved")
	export("created")
end

-- A loaded session's connections and plug-in states settle over the first
-- cycles: half a second of them.
local function load()
	if not load_session(work .. "/session", "skarn") then fail_now("session loaded") end
	check(#fx_tracks() == 2, "session loaded with both tracks")
	ARDOUR.LuaAPI.wait_for_process_callback(100, 5)
end

local function reload()
	load()
	local formats = { formatA, formatB }
	for i, t in ipairs(fx_tracks()) do
		local proc = t:nth_plugin(0)
		if proc:isnil() then fail_now(formats[i] .. " plug-in is back") end
		check(true, formats[i] .. " plug-in is back")
		local same = true
		for index, value in pairs(kSettings) do
			local now = ARDOUR.LuaAPI.get_processor_param(proc, index, true)
			if math.abs(now - value) > 1e-6 then
				same = false
				print(string.format("      parameter %d: %.6f, set %.6f", index, now, value))
			end
		end
		check(same, formats[i] .. " settings restored")
		check(automation_of(proc):automation_state() == ARDOUR.AutoState.Play, formats[i] .. " automation plays")
	end
	export("reloaded")
end

local function alone()
	load()
	fx_tracks()[2]:mute_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
	export("alone")
end

start_engine()
if step == "create" then create()
elseif step == "reload" then reload()
elseif step == "alone" then alone()
else check(false, "a step named create, reload or alone") end
finish()
