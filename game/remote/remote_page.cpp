/*
 * Holds the browser controller as one HTML text and fills in the WebSocket port when asked for it.
 * In the browser, the script connects once the player confirms a name, sends a hello with an id
 * kept in local storage, and then sends presses, steering and pings as JSON. Replies set the
 * badge, the panel, the name and the vibration. Both panels share the held counts and the steering
 * value, so releaseAll clears them when the panel is swapped, the socket closes or the page is
 * hidden. A lost connection is retried after a second while wanted stays true.
 */
#include "game/remote/remote_page.h"

#include "game/remote/remote_constants.h"

namespace pf {

// Texts that come from the big screen (its name, a slot name) are only ever set as text, never as markup.
const char* const RemotePage::PAGE = R"PAGE(<!DOCTYPE html>
<html lang="nl">
<head>
<meta charset="utf-8">
<title>Plofrand! controller</title>
<meta name="viewport" content="width=device-width, initial-scale=1, maximum-scale=1, user-scalable=no, viewport-fit=cover">
<meta name="apple-mobile-web-app-capable" content="yes">
<meta name="mobile-web-app-capable" content="yes">
<meta name="apple-mobile-web-app-status-bar-style" content="black-translucent">
<meta name="theme-color" content="#14213d">
<style>
*{box-sizing:border-box;margin:0;padding:0;-webkit-tap-highlight-color:transparent;-webkit-touch-callout:none;
-webkit-user-select:none;user-select:none}
html,body{width:100%;height:100%;overflow:hidden;overscroll-behavior:none;touch-action:none;
background:#14213d;color:#fff4dc;font-family:system-ui,-apple-system,"Segoe UI",Roboto,sans-serif}
body{position:fixed;inset:0;padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)}
#turn{display:none;position:fixed;inset:0;z-index:30;background:#0b1426;flex-direction:column;align-items:center;
justify-content:center;gap:16px;font-size:22px;font-weight:800}
#turn .sym{font-size:72px}
@media (orientation:portrait){#turn{display:flex}}
#over{position:fixed;inset:0;z-index:20;background:rgba(11,20,38,.96);display:flex;flex-direction:column;
align-items:center;justify-content:center;gap:14px;padding:20px;text-align:center}
#over h1{font-size:40px;color:#ffd21f;letter-spacing:2px}
#over p{max-width:420px;font-size:16px}
#nm{font-size:26px;padding:10px 14px;width:260px;border-radius:12px;border:3px solid #ffd21f;background:#fff4dc;
color:#14213d;text-transform:uppercase;text-align:center;font-weight:800;-webkit-user-select:text;user-select:text}
#go{font-size:22px;font-weight:900;padding:12px 28px;border-radius:14px;border:0;background:#ffd21f;color:#14213d}
#bar{height:52px;display:flex;align-items:center;gap:10px;padding:0 10px;background:#0b1426}
#badge{min-width:44px;height:36px;border-radius:10px;background:#ffc72c;color:#14213d;font-weight:900;display:flex;
align-items:center;justify-content:center;font-size:18px;padding:0 6px}
#line{flex:1;font-weight:800;white-space:pre;overflow:hidden;text-overflow:ellipsis}
#stat{display:flex;align-items:center;gap:6px;font-size:14px}
#dot{width:12px;height:12px;border-radius:6px;background:#ff4a3d}
#swap,#fs{height:36px;border-radius:10px;border:2px solid #fff4dc;background:transparent;color:#fff4dc;font-weight:800;padding:0 12px}
.panel{position:absolute;left:0;right:0;top:52px;bottom:0;display:none}
.panel.on{display:block}
.btn{position:absolute;display:flex;flex-direction:column;align-items:center;justify-content:center;border-radius:50%;
background:#22325a;border:4px solid #3a4f80;color:#fff4dc;font-weight:900;font-size:14px;transition:transform .05s}
.btn .s{font-size:26px;line-height:1}
.btn.held{transform:scale(.92);filter:brightness(1.45)}
#g{right:4%;bottom:6%;width:30vh;height:30vh;min-width:120px;min-height:120px;background:#ffd21f;color:#14213d;border-color:#fff4dc}
#r{right:calc(6% + 30vh);bottom:5%;width:21vh;height:21vh;min-width:84px;min-height:84px}
#t{right:7%;bottom:calc(10% + 30vh);width:20vh;height:20vh;min-width:80px;min-height:80px;border-color:#ffd21f}
#h{right:calc(10% + 20vh);bottom:calc(12% + 30vh);width:15vh;height:15vh;min-width:62px;min-height:62px;font-size:12px}
#ps{left:12px;top:10px;width:54px;height:44px;border-radius:10px}
#steer{position:absolute;left:4%;top:38%;width:50%;height:25%;min-height:90px;border-radius:999px;background:#0b1426;border:4px solid #3a4f80}
#steer .l,#steer .rr{position:absolute;top:50%;transform:translateY(-50%);font-size:28px;opacity:.6}
#steer .l{left:18px}#steer .rr{right:18px}
#knob{position:absolute;left:50%;top:50%;width:72px;height:72px;margin:-36px 0 0 -36px;border-radius:50%;background:#2ee6f0}
.pad{width:17vh;height:17vh;min-width:64px;min-height:64px;border-radius:14px}
#u{left:calc(6% + 17vh);top:8%}#d{left:calc(6% + 17vh);top:calc(8% + 34vh)}
#le{left:6%;top:calc(8% + 17vh)}#ri{left:calc(6% + 34vh);top:calc(8% + 17vh)}
#a{right:calc(5% + 15vh);bottom:8%;width:24vh;height:24vh;min-width:90px;min-height:90px;border-color:#6fa8ff}
#b{right:3%;bottom:calc(8% + 18vh);width:19vh;height:19vh;min-width:72px;min-height:72px;border-color:#ff4a3d}
#y{right:calc(5% + 15vh);bottom:calc(10% + 36vh);width:19vh;height:19vh;min-width:72px;min-height:72px;border-color:#3cc24a}
#x{right:calc(8% + 36vh);bottom:calc(8% + 18vh);width:19vh;height:19vh;min-width:72px;min-height:72px;border-color:#ff7ad9}
#st{left:50%;bottom:5%;width:22vh;min-width:110px;height:11vh;min-height:44px;margin-left:-11vh;border-radius:12px}
</style>
</head>
<body>
<div id="turn"><div class="sym">&#x21bb;</div><div data-t="Draai je telefoon">Draai je telefoon</div></div>
<div id="over">
<h1>PLOFRAND!</h1>
<p data-t="Typ je naam en word een controller voor het grote scherm.">Typ je naam en word een controller voor het grote scherm.</p>
<input id="nm" placeholder="NAAM" autocomplete="off" autocorrect="off" autocapitalize="characters" spellcheck="false">
<button id="go" data-t="VERBINDEN">VERBINDEN</button>
</div>
<div id="bar">
<div id="badge">P?</div><div id="line">PLOFRAND!</div>
<div id="stat"><div id="dot"></div><span id="st_t">...</span></div>
<button id="swap">RIJDEN</button><button id="fs">&#x26f6;</button>
</div>
<div class="panel" id="drive">
<div id="steer"><span class="l">&#x25c0;</span><span class="rr">&#x25b6;</span><div id="knob"></div></div>
<div class="btn" id="g" data-b="gas"><span class="s">&#x25b2;</span><span data-t="GAS">GAS</span></div>
<div class="btn" id="r" data-b="rev"><span class="s">&#x25bc;</span><span data-t="ACHTERUIT">ACHTERUIT</span></div>
<div class="btn" id="t" data-b="turbo"><span class="s">&#x26a1;</span><span>TURBO</span></div>
<div class="btn" id="h" data-b="horn"><span data-t="TOETER">TOETER</span></div>
<div class="btn" id="ps" data-b="start"><span class="s">&#x275a;&#x275a;</span></div>
</div>
<div class="panel" id="menu">
<div class="btn pad" id="u" data-b="up"><span class="s">&#x25b2;</span></div>
<div class="btn pad" id="le" data-b="left"><span class="s">&#x25c0;</span></div>
<div class="btn pad" id="ri" data-b="right"><span class="s">&#x25b6;</span></div>
<div class="btn pad" id="d" data-b="down"><span class="s">&#x25bc;</span></div>
<div class="btn" id="a" data-b="a"><span class="s">&#x2715;</span><span data-t="VERDER">VERDER</span></div>
<div class="btn" id="b" data-b="b"><span class="s">&#x25ef;</span><span data-t="TERUG">TERUG</span></div>
<div class="btn" id="y" data-b="y"><span class="s">&#x25b3;</span><span data-t="NAAM">NAAM</span></div>
<div class="btn" id="x" data-b="x"><span class="s">&#x25a1;</span><span data-t="KLEUR">KLEUR</span></div>
<div class="btn" id="st" data-b="start"><span>START</span></div>
</div>
<script>
(function(){
"use strict";
var PORT="%WS_PORT%";
var EN={"GAS":"GAS","ACHTERUIT":"REVERSE","TOETER":"HORN","VERDER":"OK","TERUG":"BACK","NAAM":"NAME","KLEUR":"COLOUR",
"Draai je telefoon":"Turn your phone","VERBINDEN":"CONNECT","MENU":"MENU","RIJDEN":"DRIVE",
"Typ je naam en word een controller voor het grote scherm.":"Type your name and become a controller for the big screen.",
"Verbonden":"Connected","Verbinden...":"Connecting...","Geen verbinding":"No connection","Vol: max 8 controllers":"Full: max 8 controllers"};
var lang=(navigator.language||"nl").toLowerCase();
var english=lang.indexOf("nl")!==0;
function T(s){return english&&EN.hasOwnProperty(s)?EN[s]:s;}
function $(id){return document.getElementById(id);}
function cut(s,n){return Array.from(s).slice(0,n).join("");}
function clean(s){return cut(String(s||"").trim().toUpperCase(),12);}
function load(k){try{return localStorage.getItem(k);}catch(e){return null;}}
function save(k,v){try{localStorage.setItem(k,v);}catch(e){}}
var els=document.querySelectorAll("[data-t]");
for(var i=0;i<els.length;i++)els[i].textContent=T(els[i].getAttribute("data-t"));
var id=load("pf_id");
if(!id){id=Math.random().toString(36).slice(2)+Date.now().toString(36);save("pf_id",id);}
var nm=$("nm");nm.value=load("pf_name")||"";
var ws=null,wanted=false,mode="menu",manual=null,held={},steer=0,steerFinger=null,lastSent=999,lastTime=0,myName="";
function buzz(ms){try{if(navigator.vibrate)navigator.vibrate(ms);}catch(e){}}
function status(text,ok){$("st_t").textContent=T(text);$("dot").style.background=ok?"#3cc24a":"#ff4a3d";}
function open(){return ws&&ws.readyState===1;}
function send(o){if(!open())return false;try{ws.send(JSON.stringify(o));return true;}catch(e){return false;}}
function round2(v){return Math.floor(v*100+0.5)/100;}
function sendSteer(force){
  var now=Date.now(),d=Math.abs(steer-lastSent);
  if(!force&&!(d>0.015&&now-lastTime>16))return;
  if(send({t:"s",v:round2(steer)})){lastSent=steer;lastTime=now;}
}
function setHeld(name,on){
  var c=document.querySelectorAll('[data-b="'+name+'"]');
  for(var i=0;i<c.length;i++)c[i].classList.toggle("held",on);
}
function press(name){
  held[name]=(held[name]||0)+1;
  if(held[name]===1){setHeld(name,true);buzz(12);send({t:"b",b:name,p:1});}
}
function lift(name){
  if(!held[name])return;
  held[name]--;
  if(held[name]===0){setHeld(name,false);send({t:"b",b:name,p:0});}
}
function releaseAll(){
  for(var k in held){if(held[k]>0){held[k]=1;lift(k);}}
  steer=0;steerFinger=null;drawKnob();sendSteer(true);
}
function showPanel(){
  var p=manual||(mode==="drive"?"drive":"menu");
  $("drive").classList.toggle("on",p==="drive");$("menu").classList.toggle("on",p!=="drive");
  $("swap").textContent=T(p==="drive"?"MENU":"RIJDEN");
}
var btns=document.querySelectorAll("[data-b]");
for(var j=0;j<btns.length;j++)(function(el){
  var name=el.getAttribute("data-b"),fingers={};
  function up(e){if(fingers[e.pointerId]){delete fingers[e.pointerId];lift(name);}}
  el.addEventListener("pointerdown",function(e){
    e.preventDefault();if(fingers[e.pointerId])return;
    try{el.setPointerCapture(e.pointerId);}catch(x){}
    fingers[e.pointerId]=true;press(name);
  });
  el.addEventListener("pointerup",up);el.addEventListener("pointercancel",up);el.addEventListener("lostpointercapture",up);
})(btns[j]);
var bar=$("steer"),knob=$("knob");
function drawKnob(){var w=bar.getBoundingClientRect().width/2-56;knob.style.transform="translateX("+(steer*Math.max(0,w))+"px)";}
function steerAt(x){
  var r=bar.getBoundingClientRect(),half=r.width/2-40;
  steer=half>0?Math.max(-1,Math.min(1,(x-(r.left+r.width/2))/half)):0;drawKnob();sendSteer(false);
}
bar.addEventListener("pointerdown",function(e){
  e.preventDefault();steerFinger=e.pointerId;try{bar.setPointerCapture(e.pointerId);}catch(x){}steerAt(e.clientX);
});
bar.addEventListener("pointermove",function(e){if(e.pointerId===steerFinger)steerAt(e.clientX);});
function steerEnd(e){if(e.pointerId===steerFinger){steerFinger=null;steer=0;drawKnob();sendSteer(true);}}
bar.addEventListener("pointerup",steerEnd);bar.addEventListener("pointercancel",steerEnd);bar.addEventListener("lostpointercapture",steerEnd);
function connect(){
  wanted=true;status("Verbinden...",false);
  try{ws=new WebSocket("ws://"+location.hostname+":"+PORT);}catch(e){ws=null;setTimeout(function(){if(wanted)connect();},1200);return;}
  ws.onopen=function(){status("Verbonden",true);send({t:"hello",id:id,name:clean(nm.value),kind:"web"});lastSent=999;};
  ws.onmessage=function(ev){
    var m;try{m=JSON.parse(ev.data);}catch(e){return;}
    if(!m||typeof m!=="object")return;
    if(m.t==="welcome"){
      var label=String(m.label||"P?");$("badge").textContent=label;
      if(typeof m.color==="string"&&/^#[0-9a-fA-F]{6}$/.test(m.color))$("badge").style.background=m.color;
      var line=(myName||label)+"  "+(m.screen?"\u00b7 "+String(m.screen):"");$("line").textContent=line;
    }else if(m.t==="mode"){mode=String(m.m);manual=null;showPanel();}
    else if(m.t==="name"){myName=clean(m.name);nm.value=myName;save("pf_name",myName);$("line").textContent=myName;}
    else if(m.t==="buzz"){buzz(Number(m.ms)||0);}
    else if(m.t==="full"){wanted=false;status("Vol: max 8 controllers",false);}
  };
  ws.onclose=function(ev){
    releaseAll();
    // 4000: another page with this id took the slot; coming back would only take it again.
    if(ev&&ev.code===4000)wanted=false;
    if(wanted){status("Geen verbinding",false);setTimeout(function(){if(wanted)connect();},1000);}
    else if($("st_t").textContent!==T("Vol: max 8 controllers"))status("Geen verbinding",false);
  };
}
function go(){
  myName=clean(nm.value);nm.value=myName;save("pf_name",myName);nm.blur();
  $("over").style.display="none";
  try{if(navigator.wakeLock)navigator.wakeLock.request("screen").catch(function(){});}catch(e){}
  showPanel();connect();
}
$("go").addEventListener("click",go);
nm.addEventListener("keydown",function(e){if(e.key==="Enter"){e.preventDefault();go();}});
// Twelve characters, not the twelve UTF-16 units a maxlength would allow.
nm.addEventListener("input",function(){var c=cut(nm.value,12);if(c!==nm.value)nm.value=c;});
$("swap").addEventListener("click",function(){
  var showing=$("drive").classList.contains("on")?"drive":"menu";
  manual=showing==="drive"?"menu":"drive";releaseAll();showPanel();
});
$("fs").addEventListener("click",function(){
  var d=document,el=d.documentElement;
  if(d.fullscreenElement||d.webkitFullscreenElement){(d.exitFullscreen||d.webkitExitFullscreen).call(d);return;}
  var req=el.requestFullscreen||el.webkitRequestFullscreen;if(!req)return;
  try{var p=req.call(el);var lock=function(){try{screen.orientation.lock("landscape").catch(function(){});}catch(e){}};
  if(p&&p.then)p.then(lock,function(){});else lock();}catch(e){}
});
document.addEventListener("visibilitychange",function(){if(document.hidden)releaseAll();});
document.addEventListener("contextmenu",function(e){e.preventDefault();});
setInterval(function(){if(open())send({t:"ping"});},2000);
setInterval(function(){if(Math.abs(steer-lastSent)>0.001)sendSteer(true);},50);
showPanel();
})();
</script>
</body>
</html>
)PAGE";

// The page carries its styles and script inline, so this one string is a complete reply. The host
// name is not filled in: the script takes location.hostname, so the page must be served from the
// address where the WebSocket server listens. The language is chosen in the browser too. With
// "nl-BE" the Dutch texts stay, while "en-US" looks them up in EN, and a text without an entry is
// shown in Dutch. A changed Dutch text therefore needs the same change in its data-t attribute and
// its EN key, or the translation silently drops out.
std::string RemotePage::html() {
    std::string out = PAGE;
    // Must equal the text in the script's PORT line character for character. If the two drift
    // apart nothing fails here; the page goes out with the mark still in it, the browser rejects
    // the socket address as malformed, and the script's catch branch tries again every 1200 ms
    // without ever connecting. The percent signs set the mark apart from plain words, and since
    // the whole mark is searched for, the many percentages in the styles, such as width:100%, are
    // left alone. A printf-style format would need each of those doubled.
    const std::string mark = "%WS_PORT%";
    const std::string port = std::to_string(REMOTE_WS_PORT);
    // Searching resumes behind the inserted digits, so they are never scanned again and the loop
    // must end. The mark has 9 characters; with a 4-digit port found at offset 100, the digits
    // fill 100 to 103, the text becomes 5 characters shorter and the next search starts at 104.
    // The step uses the length of the port and not of the mark, since skipping 9 could jump over
    // text that has moved forward. PAGE holds the mark once, so one replacement is made and the
    // second search ends the loop, but further marks would be filled in as well.
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + port.size()))
        out.replace(at, mark.size(), port);
    // The receiver of the page's messages can count on a few rules in its script. Two fingers on
    // one button send one press, and the release follows when the last finger lifts. releaseAll
    // sets a held count to 1 before lifting, so one release goes out however many fingers were
    // down, and later lifts find 0 and send nothing. Steering lies between -1 and 1, rounded to
    // hundredths: 0.504 is sent as 0.5. Small moves are held back, but a 50 ms timer sends what
    // remains, so the final position still arrives.
    return out;
}

}  // namespace pf
