// Pexaro channel line-up and the daily programme generator, shared by the
// live page and the timetable so that both tell the same story.
var PEXARO = (function () {
  "use strict";

  // Each channel loops through its rotation from 00:00; the day shifts the
  // starting point so that the week does not repeat itself exactly.
  var channels = [
    { id: 1, code: "PX-1", name: "综合频道", scene: "valley", hue: 214,
      rotation: [[60, "朝闻天下"], [30, "生活早参考"], [90, "电视剧：山河岁月"], [30, "新闻30分"],
                 [60, "今日说法"], [120, "电视剧：春风十里"], [30, "新闻联播"], [45, "焦点访谈"],
                 [90, "黄金剧场：长河"], [60, "晚间新闻"], [45, "人与自然"]] },
    { id: 2, code: "PX-2", name: "新闻频道", scene: "city", hue: 0,
      rotation: [[60, "整点新闻"], [30, "新闻直播间"], [30, "国际时讯"], [60, "新闻周刊"],
                 [30, "东方时空"], [45, "新闻1+1"], [30, "环球视线"], [60, "24小时"]] },
    { id: 3, code: "PX-3", name: "体育频道", scene: "stadium", hue: 140,
      rotation: [[120, "足球联赛：东城 vs 北港"], [60, "体育新闻"], [90, "篮球：全明星周末"],
                 [45, "健身动起来"], [120, "网球公开赛 决赛"], [30, "体坛快讯"]] },
    { id: 4, code: "PX-4", name: "电影频道", scene: "dusk", hue: 28,
      rotation: [[110, "故事片：远山的呼唤"], [20, "光影新片速递"], [120, "故事片：海上灯塔"],
                 [100, "动作片：疾风追踪"], [30, "佳片有约"]] },
    { id: 5, code: "PX-5", name: "电视剧频道", scene: "town", hue: 330,
      rotation: [[45, "电视剧：老街坊 12"], [45, "电视剧：老街坊 13"], [45, "电视剧：雪落无声 3"],
                 [45, "电视剧：雪落无声 4"], [30, "剧场花絮"]] },
    { id: 6, code: "PX-6", name: "纪录频道", scene: "ocean", hue: 190,
      rotation: [[50, "蓝色星球"], [50, "大河之源"], [50, "舌尖上的小城"], [30, "自然传奇"],
                 [60, "丝路纪行"]] },
    { id: 7, code: "PX-7", name: "少儿频道", scene: "cartoon", hue: 48,
      rotation: [[30, "动画：星星镇"], [25, "智慧树"], [30, "动画：小熊快跑"], [20, "音乐启蒙"],
                 [30, "大风车"], [25, "动画：海底小队"]] },
    { id: 8, code: "PX-8", name: "音乐频道", scene: "music", hue: 280,
      rotation: [[60, "音乐厅"], [30, "经典老歌"], [60, "民歌中国"], [45, "流行榜单"],
                 [90, "交响音乐会"]] },
    { id: 9, code: "PX-9", name: "财经频道", scene: "market", hue: 100,
      rotation: [[60, "交易时间"], [30, "环球财经连线"], [45, "经济半小时"], [60, "对话"],
                 [30, "财经评论"], [45, "消费主张"]] },
    { id: 10, code: "PX-10", name: "科教频道", scene: "testcard", hue: 170,
      rotation: [[45, "探索·发现"], [30, "百家讲坛"], [45, "走近科学"], [30, "地理·中国"],
                 [60, "科技之光"]] },
    { id: 11, code: "PX-11", name: "戏曲频道", scene: "dusk", hue: 10,
      rotation: [[90, "京剧：锁麟囊"], [60, "梨园闯关"], [90, "越剧：红楼梦"], [30, "戏曲采风"]] },
    { id: 12, code: "PX-12", name: "农业频道", scene: "valley", hue: 90,
      rotation: [[30, "致富经"], [30, "每日农经"], [45, "田间示范秀"], [30, "农广天地"],
                 [45, "乡村大世界"]] },
    { id: 13, code: "PX-13", name: "国际频道", scene: "city", hue: 240,
      rotation: [[30, "中国新闻"], [60, "远方的家"], [30, "今日关注"], [45, "国宝档案"],
                 [45, "海峡两岸"]] },
    { id: 14, code: "PX-HD", name: "高清影院", scene: "ocean", hue: 200,
      rotation: [[125, "高清电影：极地旅程"], [15, "预告片"], [115, "高清电影：群山之上"],
                 [105, "高清电影：夜航"]] }
  ];

  function byId(id) {
    for (var i = 0; i < channels.length; i++) {
      if (channels[i].id === id) return channels[i];
    }
    return channels[0];
  }

  // Programmes of one day as [{start, end, title}] in minutes from 00:00.
  function scheduleFor(channel, day) {
    var rot = channel.rotation;
    var out = [];
    var t = 0;
    var k = ((day * 3 + channel.id) % rot.length + rot.length) % rot.length;
    while (t < 1440) {
      var item = rot[k % rot.length];
      var end = Math.min(1440, t + item[0]);
      out.push({ start: t, end: end, title: item[1] });
      t = end;
      k++;
    }
    return out;
  }

  function clock(minutes) {
    var h = Math.floor(minutes / 60) % 24;
    var m = minutes % 60;
    return (h < 10 ? "0" : "") + h + ":" + (m < 10 ? "0" : "") + m;
  }

  function nowMinutes() {
    var d = new Date();
    return d.getHours() * 60 + d.getMinutes();
  }

  return { channels: channels, byId: byId, scheduleFor: scheduleFor,
           clock: clock, nowMinutes: nowMinutes };
})();
